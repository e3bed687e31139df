// The commands of vantor-cli, one file each. Each returns the exit status.
#pragma once

#include "cli/Invocation.h"

namespace vantor::cli {

int runShow(const Invocation& invocation);
int runSet(const Invocation& invocation);
int runConvert(const Invocation& invocation);
int runTest(const Invocation& invocation);
int runHelp(const Invocation& invocation);

}  // namespace vantor::cli
