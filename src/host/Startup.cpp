#include "host/Startup.h"

#include <QApplication>
#include <cstdio>

#include "host/AppContext.h"
#include "host/Host.h"

namespace plenk {
namespace {

// The arguments after the program path. Windows gives its command line as
// UTF-16, which only Qt's copy keeps intact; elsewhere the raw bytes are the
// paths exactly as the system knows them.
std::vector<std::filesystem::path> commandLineArguments(int argc, char** argv) {
  std::vector<std::filesystem::path> arguments;
#ifdef _WIN32
  (void)argc;
  (void)argv;
  const QStringList all = QCoreApplication::arguments();
  for (qsizetype i = 1; i < all.size(); ++i) arguments.emplace_back(all[i].toStdWString());
#else
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
#endif
  return arguments;
}

int fatal(const std::string& message) {
  std::fprintf(stderr, "plenk: %s\n", message.c_str());
  std::fflush(stderr);
  return 1;
}

}  // namespace

int runHost(int argc, char** argv, PageFactory pageFactory) {
  auto context = buildAppContextOnOwnThread();
  if (!context) return fatal(context.error());
  Host host(std::move(context).value(), commandLineArguments(argc, argv), std::move(pageFactory));
  if (!host.start()) return fatal("error while building the Plenk application");
  return QApplication::exec();
}

}  // namespace plenk
