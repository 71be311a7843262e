// The five conversions of the window's text.
#pragma once

#include "convert/angle_distance.h"
#include "convert/pcode_encoding.h"
#include "convert/pqv900_coordinates.h"
#include "convert/tqx100_coordinates.h"
#include "convert/tqx250_coordinates.h"
