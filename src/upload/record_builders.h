// Every upload record builder: the window's text in, the upload job out.
#pragma once

#include "upload/alignment_upload.h"
#include "upload/feature_code_upload.h"
#include "upload/point_code_upload.h"
#include "upload/pqv900_coordinate_upload.h"
#include "upload/tqx100_coordinate_upload.h"
#include "upload/tqx250_coordinate_upload.h"
