// Never compiled: the source check must refuse a header like this one.
#pragma once
#include <Windows.h>
