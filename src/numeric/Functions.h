#pragma once
// The catalogue of number entry: constants, arithmetic, comparisons, logic, trigonometry,
// statistics, physics and chess ratings.

// Fills FunctionRegistry; runs once at start, before any number is read.
void RegisterStandardFunctions();
