/*
 * Registers one QCoreApplication for the whole test program, made before the first test runs.
 */
#include <QCoreApplication>

#include "AppEnvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const coreApp =
    ::testing::AddGlobalTestEnvironment(new plenk::test::AppEnvironment<QCoreApplication>);

}  // namespace
