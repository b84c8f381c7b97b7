#pragma once
// The computer's name as the platform gives it.
#include <QString>

// The computer's name (at most 255 characters, up to a first NUL);
// "(알수없음)" when the platform gives none.
QString GetMyComputerName();
