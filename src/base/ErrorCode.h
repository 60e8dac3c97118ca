#pragma once
#include <string>

// "Error Code 2 - No such file or directory": the system's text for an errno value.
std::string ErrorCodeToText(int Code);
