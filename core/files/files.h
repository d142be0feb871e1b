// File naming: the five forms that name files and the conversions between them, extensions and
// packages, existence tests and folders, the document file reference, and the links to the rest
// of the system (scripts, URLs, permissions, Finder flags).
#pragma once

#include "core/files/file_existence.h"
#include "core/files/file_extensions.h"
#include "core/files/file_paths.h"
#include "core/files/file_reference.h"
#include "core/scripts_urls.h"
