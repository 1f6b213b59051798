/*
 * Turns each file operation into a named host command sent over the bridge, with its arguments as
 * a JSON object, and converts the JSON reply into the typed Result the caller's done receives. All
 * commands except two go through call(), which fails at once without a bridge and drops replies
 * that arrive after the destructor cleared alive_. takePendingFilesNow asks synchronously instead,
 * and statAndReadElsewhere sends two commands in order and answers both together.
 */
#include "editor/workspace/WorkspaceHost.h"

#include "host/CommandBridge.h"

namespace plenk {

namespace {

// The failure text every call() command answers when the host was built without a bridge.
constexpr const char* kNoHost = "Error: the host is not available";

// For commands whose success carries no value; the reply's content is ignored.
Result<Nothing> nothing(const Json&) { return Nothing{}; }

// Reads the exists, size and modified fields; size and modified come back as JSON numbers and are
// cast to 64-bit integers.
Result<FileStat> fileStat(const Json& reply) {
  return FileStat{reply["exists"].asBool(), static_cast<std::int64_t>(reply["size"].asNumber()),
                  static_cast<std::int64_t>(reply["modified"].asNumber())};
}

std::vector<std::string> pathList(const Json& reply) {
  std::vector<std::string> paths;
  // Entries that are not strings are skipped, so a reply ["a.plenk", 3] gives just one path.
  for (const Json& path : reply.asArray()) {
    if (path.isString()) paths.push_back(path.asString());
  }
  return paths;
}

Result<std::string> text(const Json& reply) {
  // Shared by commands whose reply is a file's text and by those whose reply is a new path; any
  // reply that is not a string fails.
  if (!reply.isString()) return Result<std::string>::fail("Error: the host answered without a path");
  return reply.asString();
}

}  // namespace

WorkspaceHost::WorkspaceHost(CommandBridge* bridge) : bridge_(bridge) {}

// Late bridge replies check this flag and are dropped, so done is never called after the host is
// destroyed.
WorkspaceHost::~WorkspaceHost() { *alive_ = false; }

template <typename T>
void WorkspaceHost::call(const char* command, Json args, std::function<Result<T>(const Json&)> convert, Done<T> done) {
  // Without a bridge the failure is answered synchronously, before call returns.
  if (!bridge_) {
    if (done) done(Result<T>::fail(kNoHost));
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  bridge_->invoke(command, std::move(args),
                  [alive, convert = std::move(convert), done = std::move(done)](const Result<Json>& reply) {
                    const auto owner = alive.lock();
                    // A missing done still sends the command; only the answer is skipped.
                    if (!owner || !*owner || !done) return;
                    if (!reply) {
                      // Bridge errors pass through unchanged, and convert is not run.
                      done(Result<T>::fail(reply.error()));
                      return;
                    }
                    done(convert(*reply));
                  });
}

void WorkspaceHost::readTree(const std::string& path, Done<WorkspaceNode> done) {
  call<WorkspaceNode>(
      "read_workspace_tree", Json::object({{"path", Json(path)}}),
      [](const Json& reply) -> Result<WorkspaceNode> { return workspaceNodeFromJson(reply); }, std::move(done));
}

void WorkspaceHost::readFile(const std::string& path, Done<std::string> done) {
  call<std::string>("read_diagram_file", Json::object({{"path", Json(path)}}), text, std::move(done));
}

void WorkspaceHost::writeFile(const std::string& path, const std::string& content, Done<Nothing> done) {
  call<Nothing>("write_diagram_file", Json::object({{"path", Json(path)}, {"content", Json(content)}}), nothing,
                std::move(done));
}

void WorkspaceHost::createFile(const std::string& dir, const std::string& name, const std::string& content,
                               Done<std::string> done) {
  call<std::string>("create_diagram_file",
                    Json::object({{"dir", Json(dir)}, {"name", Json(name)}, {"content", Json(content)}}), text,
                    std::move(done));
}

void WorkspaceHost::createFolder(const std::string& dir, const std::string& name, Done<std::string> done) {
  call<std::string>("create_folder", Json::object({{"dir", Json(dir)}, {"name", Json(name)}}), text, std::move(done));
}

void WorkspaceHost::move(const std::string& src, const std::string& destDir, Done<std::string> done) {
  call<std::string>("move_path", Json::object({{"src", Json(src)}, {"destDir", Json(destDir)}}), text,
                    std::move(done));
}

void WorkspaceHost::rename(const std::string& path, const std::string& newName, Done<std::string> done) {
  call<std::string>("rename_path", Json::object({{"path", Json(path)}, {"newName", Json(newName)}}), text,
                    std::move(done));
}

void WorkspaceHost::remove(const std::string& path, Done<Nothing> done) {
  call<Nothing>("delete_diagram_file", Json::object({{"path", Json(path)}}), nothing, std::move(done));
}

void WorkspaceHost::takePendingFiles(Done<std::vector<std::string>> done) {
  call<std::vector<std::string>>(
      "take_pending_files", Json::object({}),
      [](const Json& reply) -> Result<std::vector<std::string>> { return pathList(reply); }, std::move(done));
}

std::vector<std::string> WorkspaceHost::takePendingFilesNow() {
  // Without a bridge, or when the synchronous call fails, the start-up queue reads as empty and
  // the error text is not kept.
  if (!bridge_) return {};
  const Result<Json> reply = bridge_->invokeNow("take_pending_files", Json::object({}));
  return reply ? pathList(*reply) : std::vector<std::string>{};
}

void WorkspaceHost::statAndReadElsewhere(const std::string& path,
                                         std::function<void(Result<FileStat>, Result<std::string>)> then) {
  // With no bridge or no callback nothing is sent, and then is never called.
  if (!bridge_ || !then) return;
  const Json args = Json::object({{"path", Json(path)}});
  // Both commands get the same path and run in this order, so the stat is taken before the read.
  bridge_->invokeInOrderElsewhere({{"stat_file", args}, {"read_diagram_file", args}},
                                  [then = std::move(then)](std::vector<Result<Json>> results) {
                                    const auto converted = [&](std::size_t i, auto convert) -> decltype(convert(Json())) {
                                      using R = decltype(convert(Json()));
                                      // A reply list shorter than the two commands makes each
                                      // missing result a failure rather than an out-of-range read.
                                      if (i >= results.size()) return R::fail("Error: the host did not answer");
                                      if (!results[i]) return R::fail(results[i].error());
                                      return convert(*results[i]);
                                    };
                                    then(converted(0, fileStat), converted(1, text));
                                  });
}

void WorkspaceHost::writePng(const std::string& path, const std::string& dataUrl, Done<Nothing> done) {
  call<Nothing>("write_png", Json::object({{"path", Json(path)}, {"dataUrl", Json(dataUrl)}}), nothing,
                std::move(done));
}

void WorkspaceHost::statFile(const std::string& path, Done<FileStat> done) {
  call<FileStat>(
      "stat_file", Json::object({{"path", Json(path)}}),
      fileStat, std::move(done));
}

}  // namespace plenk
