#include "platform/sketch/PathData.h"

#include <charconv>
#include <cmath>

#include "platform/sketch/SketchMath.h"

namespace plenk::sketch {
namespace {

// A cursor over path text: numbers, flags and command letters, with the
// syntax's optional separators (white space and one comma).
class PathReader {
 public:
  explicit PathReader(std::string_view text) : s_(text) {}

  void skipSeparators() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == ',' || s_[i_] == '\t' ||
                              s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\f'))
      ++i_;
  }
  bool atEnd() {
    skipSeparators();
    return i_ >= s_.size();
  }
  // True when the next token starts a number (so a command's arguments repeat).
  bool atNumber() {
    skipSeparators();
    if (i_ >= s_.size()) return false;
    const char c = s_[i_];
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
  }
  bool command(char& out) {
    skipSeparators();
    if (i_ >= s_.size()) return false;
    const char c = s_[i_];
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      out = c;
      ++i_;
      return true;
    }
    return false;
  }
  bool number(double& out) {
    skipSeparators();
    if (i_ >= s_.size()) return false;
    std::size_t start = i_;
    if (s_[start] == '+') ++start;  // from_chars refuses a leading plus
    const char* first = s_.data() + start;
    const char* last = s_.data() + s_.size();
    auto [ptr, ec] = std::from_chars(first, last, out, std::chars_format::general);
    if (ec != std::errc() || ptr == first) return false;
    if (!std::isfinite(out)) return false;
    i_ = static_cast<std::size_t>(ptr - s_.data());
    return true;
  }
  // Arc flags are one character, "0" or "1", and may run into the next token.
  bool flag(bool& out) {
    skipSeparators();
    if (i_ >= s_.size() || (s_[i_] != '0' && s_[i_] != '1')) return false;
    out = s_[i_] == '1';
    ++i_;
    return true;
  }
  bool pair(Point& p) { return number(p.x) && number(p.y); }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
};

}  // namespace

void appendArc(Point from, double rx, double ry, double rotationDeg, bool largeArc, bool sweep,
               Point to, std::vector<PathSegment>& out) {
  using namespace detmath;
  if (from == to) return;  // the syntax says: an arc to its own start draws nothing
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  // Infinite coordinates or radii (sums that overflowed) have no ellipse
  // either: a straight line, as for a zero radius.
  const auto finite = [](double v) { return std::isfinite(v); };
  if (rx == 0 || ry == 0 || !finite(rx) || !finite(ry) || !finite(from.x) || !finite(from.y) ||
      !finite(to.x) || !finite(to.y) || !finite(rotationDeg)) {
    out.push_back({false, {}, {}, to});
    return;
  }
  // Whole turns change nothing; taking them off keeps the angle where the
  // trigonometry is exact enough, however large the number in the text.
  rotationDeg = std::fmod(rotationDeg, 360.0);
  double sinPhi, cosPhi;
  sinCos(rotationDeg * (kPi / 180.0), sinPhi, cosPhi);
  // The end points in the ellipse's own axes, centred between them.
  const double hx = (from.x - to.x) / 2, hy = (from.y - to.y) / 2;
  const double x1 = cosPhi * hx + sinPhi * hy;
  const double y1 = -sinPhi * hx + cosPhi * hy;
  // Radii too small to span the end points grow by one common factor until they do.
  const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
  if (lambda > 1) {
    const double k = std::sqrt(lambda);
    rx *= k;
    ry *= k;
  }
  const double rx2 = rx * rx, ry2 = ry * ry;
  const double num = rx2 * ry2 - rx2 * y1 * y1 - ry2 * x1 * x1;
  const double den = rx2 * y1 * y1 + ry2 * x1 * x1;
  double coef = den > 0 ? std::sqrt(std::fmax(0.0, num / den)) : 0.0;
  if (largeArc == sweep) coef = -coef;
  const double cxp = coef * rx * y1 / ry;
  const double cyp = -coef * ry * x1 / rx;
  const double cx = cosPhi * cxp - sinPhi * cyp + (from.x + to.x) / 2;
  const double cy = sinPhi * cxp + cosPhi * cyp + (from.y + to.y) / 2;
  const double t1 = atan2((y1 - cyp) / ry, (x1 - cxp) / rx);
  const double t2 = atan2((-y1 - cyp) / ry, (-x1 - cxp) / rx);
  if (!finite(t1) || !finite(t2)) {  // the ellipse's arithmetic overflowed
    out.push_back({false, {}, {}, to});
    return;
  }
  double dt = t2 - t1;
  if (sweep && dt <= 0) dt += kTwoPi;
  if (!sweep && dt >= 0) dt -= kTwoPi;

  // Split into pieces of at most a quarter turn; each is one cubic.
  const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(dt) / kHalfPi - 1e-9)));
  const double step = dt / n;
  double sq, cq;
  sinCos(step / 4, sq, cq);
  const double alpha = 4.0 / 3.0 * (sq / cq);
  auto map = [&](double ux, double uy) {
    const double ex = ux * rx, ey = uy * ry;
    return Point{cosPhi * ex - sinPhi * ey + cx, sinPhi * ex + cosPhi * ey + cy};
  };
  double sa, ca;
  sinCos(t1, sa, ca);
  for (int k = 0; k < n; ++k) {
    double sb, cb;
    sinCos(t1 + step * (k + 1), sb, cb);
    PathSegment seg;
    seg.cubic = true;
    seg.c1 = map(ca - alpha * sa, sa + alpha * ca);
    seg.c2 = map(cb + alpha * sb, sb - alpha * cb);
    seg.end = k + 1 == n ? to : map(cb, sb);
    out.push_back(seg);
    sa = sb;
    ca = cb;
  }
}

std::vector<SubPath> parsePathData(std::string_view text) {
  std::vector<SubPath> paths;
  PathReader r(text);
  Point current{0, 0};
  Point lastControl{0, 0};  // reflected by S and T
  char previous = 0;
  SubPath* open = nullptr;

  auto begin = [&](Point at) {
    paths.push_back(SubPath{at, {}, false});
    open = &paths.back();
  };
  auto ensureOpen = [&]() {
    if (!open) begin(current);
  };

  char cmd = 0;
  while (!r.atEnd()) {
    char next;
    if (r.command(next)) {
      cmd = next;
    } else if (!(cmd && r.atNumber())) {
      break;  // neither a command nor a repeat of the last one's arguments
    } else if (cmd == 'M') {
      cmd = 'L';  // further pairs after a move are lines
    } else if (cmd == 'm') {
      cmd = 'l';
    } else if (cmd == 'Z' || cmd == 'z') {
      break;
    }
    const bool rel = cmd >= 'a' && cmd <= 'z';
    const Point base = rel ? current : Point{0, 0};
    bool ok = true;
    switch (cmd) {
      case 'M': case 'm': {
        Point p;
        if (!(ok = r.pair(p))) break;
        current = {base.x + p.x, base.y + p.y};
        begin(current);
        break;
      }
      case 'Z': case 'z':
        if (open) {
          open->closed = true;
          current = open->start;
          open = nullptr;
        }
        break;
      case 'L': case 'l': {
        Point p;
        if (!(ok = r.pair(p))) break;
        ensureOpen();
        current = {base.x + p.x, base.y + p.y};
        open->segments.push_back({false, {}, {}, current});
        break;
      }
      case 'H': case 'h': {
        double v;
        if (!(ok = r.number(v))) break;
        ensureOpen();
        current.x = base.x + v;
        open->segments.push_back({false, {}, {}, current});
        break;
      }
      case 'V': case 'v': {
        double v;
        if (!(ok = r.number(v))) break;
        ensureOpen();
        current.y = base.y + v;
        open->segments.push_back({false, {}, {}, current});
        break;
      }
      case 'C': case 'c': case 'S': case 's': {
        const bool smooth = cmd == 'S' || cmd == 's';
        Point c1, c2, e;
        if (smooth) {
          const bool follows = previous == 'C' || previous == 'c' || previous == 'S' || previous == 's';
          c1 = follows ? Point{2 * current.x - lastControl.x, 2 * current.y - lastControl.y} : current;
        } else if (!(ok = r.pair(c1))) {
          break;
        } else {
          c1 = {base.x + c1.x, base.y + c1.y};
        }
        if (!(ok = r.pair(c2) && r.pair(e))) break;
        c2 = {base.x + c2.x, base.y + c2.y};
        e = {base.x + e.x, base.y + e.y};
        ensureOpen();
        open->segments.push_back({true, c1, c2, e});
        lastControl = c2;
        current = e;
        break;
      }
      case 'Q': case 'q': case 'T': case 't': {
        const bool smooth = cmd == 'T' || cmd == 't';
        Point q, e;
        if (smooth) {
          const bool follows = previous == 'Q' || previous == 'q' || previous == 'T' || previous == 't';
          q = follows ? Point{2 * current.x - lastControl.x, 2 * current.y - lastControl.y} : current;
        } else if (!(ok = r.pair(q))) {
          break;
        } else {
          q = {base.x + q.x, base.y + q.y};
        }
        if (!(ok = r.pair(e))) break;
        e = {base.x + e.x, base.y + e.y};
        ensureOpen();
        // A quadratic is the cubic with controls two thirds of the way to q.
        open->segments.push_back({true,
                                  {current.x + 2.0 / 3 * (q.x - current.x), current.y + 2.0 / 3 * (q.y - current.y)},
                                  {e.x + 2.0 / 3 * (q.x - e.x), e.y + 2.0 / 3 * (q.y - e.y)},
                                  e});
        lastControl = q;
        current = e;
        break;
      }
      case 'A': case 'a': {
        double rx, ry, rot;
        bool large, sweep;
        Point e;
        if (!(ok = r.number(rx) && r.number(ry) && r.number(rot) && r.flag(large) &&
                   r.flag(sweep) && r.pair(e)))
          break;
        e = {base.x + e.x, base.y + e.y};
        ensureOpen();
        appendArc(current, rx, ry, rot, large, sweep, e, open->segments);
        current = e;
        break;
      }
      default:
        ok = false;
        break;
    }
    if (!ok) break;
    previous = cmd;
  }
  return paths;
}

}  // namespace plenk::sketch
