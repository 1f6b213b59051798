#include "cli/ExportCommand.h"

#include <QColor>
#include <QGuiApplication>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <optional>
#include <unordered_set>

#include "assets/BundledFonts.h"
#include "cli/CliCommands.h"
#include "cli/TerminalText.h"
#include "editor/model/Document.h"
#include "editor/render/PngExport.h"
#include "editor/render/QtTextMeasurer.h"
#include "editor/render/VectorExport.h"
#include "host/NativeFile.h"
#include "host/PathText.h"

namespace plenk {
namespace {

constexpr const char* kExportUsage =
    "usage: plenk-cli export FILE OUT.png|OUT.svg|OUT.pdf [--format png|svg|pdf] [--scale N]\n"
    "                        [--background COLOUR] [--ids ID,ID...]\n"
    "  --format F           png, svg or pdf (default: the output's extension, else png)\n"
    "  --scale N            pixels per unit, 1 to 4 (default 2)\n"
    "  --background COLOUR  #rrggbb or transparent (default transparent)\n"
    "  --ids ID,ID...       only these elements, in the document's order\n";

struct ExportOptions {
  std::string input;
  std::string output;
  int scale = 2;
  std::string background = "transparent";
  std::vector<std::string> ids;
  bool idsGiven = false;
  std::optional<PictureFormat> format;
};

std::vector<std::string> splitIds(std::string_view text) {
  std::vector<std::string> ids;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    std::string_view id = text.substr(start, comma - start);
    while (!id.empty() && id.front() == ' ') id.remove_prefix(1);
    while (!id.empty() && id.back() == ' ') id.remove_suffix(1);
    if (!id.empty()) ids.emplace_back(id);
    start = comma + 1;
  }
  return ids;
}

// The final name of the path as the file system would store it: Windows
// drops trailing dots and spaces ("d.plenk." is d.plenk) and reads what
// follows a colon as a stream of the file before it ("d.plenk::$DATA" is
// its content). Taken so everywhere, it only ever refuses more.
std::string storedName(const fs::path& path) {
  std::string name = textFromPath(path.filename());
  if (const std::size_t colon = name.find(':'); colon != std::string::npos) name.resize(colon);
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
  return name;
}

bool isDocumentName(const fs::path& path) {
  const fs::path name = pathFromText(storedName(path));
  return isDiagramPath(name) || isLibraryPath(name);
}

// Why the picture may not be written where asked, if it may not: onto the
// document it is made from, however either path is spelled (relative, with
// "." or "..", through a link, in another letter case where the file system
// ignores case), or onto any diagram or library, which would lose it.
std::optional<std::string> refusedOutput(const std::string& input, const std::string& output) {
  const fs::path in = pathFromText(input), out = pathFromText(output);
  std::error_code ignored;
  // The file a write through links would reach.
  const fs::path target = fs::weakly_canonical(out, ignored);
  if (fs::equivalent(in, out, ignored)) {
    return "The picture would replace the document it is made from; choose another output file";
  }
  if (isDocumentName(out) || (!target.empty() && isDocumentName(target))) {
    return "The output " + output + " would replace a Plenk document or library; export writes only pictures";
  }
  return std::nullopt;
}

// Parses the arguments; false with a message for anything it does not accept.
bool parseArgs(const std::vector<std::string>& args, ExportOptions& o, std::string& error) {
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool hasValue = false;
    if (arg.rfind("--", 0) == 0) {
      if (const size_t eq = arg.find('='); eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        hasValue = true;
      }
      if (arg != "--scale" && arg != "--background" && arg != "--ids" && arg != "--format") {
        error = "Unknown option " + arg;
        return false;
      }
      if (!hasValue) {
        if (i + 1 >= args.size()) {
          error = "Option " + arg + " needs a value";
          return false;
        }
        value = args[++i];
      }
      if (arg == "--format") {
        o.format = pictureFormatNamed(value);
        if (!o.format) {
          error = "The format must be png, svg or pdf, not \"" + value + "\"";
          return false;
        }
      } else if (arg == "--scale") {
        int n = 0;
        const auto r = std::from_chars(value.data(), value.data() + value.size(), n);
        if (r.ec != std::errc() || r.ptr != value.data() + value.size() || n < 1 || n > 4) {
          error = "The scale must be a whole number from 1 to 4, not \"" + value + "\"";
          return false;
        }
        o.scale = n;
      } else if (arg == "--background") {
        if (value != "transparent") {
          const QColor c = QColor::fromString(QString::fromStdString(value));
          if (value.empty() || value[0] != '#' || !c.isValid()) {
            error = "The background must be a colour such as #ffffff, or transparent, not \"" + value + "\"";
            return false;
          }
        }
        o.background = value;
      } else {
        o.ids = splitIds(value);
        o.idsGiven = true;
        if (o.ids.empty()) {
          error = "--ids needs at least one element id";
          return false;
        }
      }
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) {
    error = positional.size() < 2 ? "Missing the document or the output file" : "Too many arguments";
    return false;
  }
  o.input = positional[0];
  o.output = positional[1];
  return true;
}

// Fonts and text measurement need a GUI application; the CLI has none of its own.
void ensureGuiForRendering() {
  static bool ready = false;
  if (!QGuiApplication::instance()) {
#ifndef _WIN32
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    static int argc = 1;
    static char name[] = "plenk-cli";
    static char* argv[] = {name, nullptr};
    static auto* app = new QGuiApplication(argc, argv);
    (void)app;
  }
  if (ready) return;
  ready = true;
  registerBundledFonts();
  installQtTextMeasurer();
}

}  // namespace

int runExportCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  (void)out;
  if (asksForHelp(args)) {
    out << kExportUsage;
    return 0;
  }
  ExportOptions o;
  std::string error;
  if (!parseArgs(args, o, error)) {
    err << "plenk-cli export: " << terminalMessage(error) << "\n" << kExportUsage;
    return kUsageError;
  }
  if (const auto refused = refusedOutput(o.input, o.output)) {
    err << "plenk-cli export: " << terminalSafe(*refused) << "\n";
    return kUsageError;
  }
  const std::string input = terminalSafe(o.input);
  std::string text;
  if (!readInputFile(o.input, text, error)) {
    err << terminalSafe(error) << "\n";
    return 1;
  }
  Result<Document> doc = parseDocument(text);
  if (!doc.ok()) {
    err << input << ": " << terminalSafe(doc.error()) << "\n";
    return 1;
  }
  ElementList elements = doc->elements;
  if (o.idsGiven) {
    std::unordered_set<std::string_view> wanted(o.ids.begin(), o.ids.end());
    for (const std::string& id : o.ids) {
      if (!elements.find(id)) {
        err << input << ": no element has the id \"" << terminalSafe(shortened(id)) << "\"\n";
        return 1;
      }
    }
    std::vector<Element> chosen;
    for (const Element& e : elements) {
      if (wanted.count(e.id())) chosen.push_back(e);
    }
    elements = ElementList(std::move(chosen));
  }
  if (elements.empty()) {
    err << input << ": nothing to export, the document has no elements\n";
    return 1;
  }

  ensureGuiForRendering();
  const PictureFormat format = o.format.value_or(pictureFormatOfPath(o.output).value_or(PictureFormat::png));
  Result<QByteArray> picture = renderPicture(format, elements, o.scale, o.background);
  if (!picture.ok()) {
    err << input << ": " << picture.error() << "\n";
    return 1;
  }
  // Written next to the target and put in its place: a failed write keeps the old file.
  const std::string_view bytes(picture->constData(), static_cast<std::size_t>(picture->size()));
  if (const auto failure = writeFileAtomically(pathFromText(o.output), bytes, WriteMode::Replace)) {
    err << "Failed to write " << terminalSafe(o.output) << ": " << systemErrorText(failure) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace plenk
