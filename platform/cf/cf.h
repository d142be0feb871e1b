// Everything of the Core Foundation stand-in.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/base.h"
#include "platform/cf/data.h"
#include "platform/cf/date.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/encoding.h"
#include "platform/cf/error.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "platform/cf/string.h"
#include "platform/cf/url.h"
