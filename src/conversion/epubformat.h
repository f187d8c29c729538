// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/mp3format.h"

namespace veltrano {

// A read-along EPUB: every piece is an MP3 file as for Mp3Format (one or
// more a chapter, without a spoken header), and the driver then puts the
// text, the pieces and their media overlays together into NAME.epub.
class EpubFormat : public Mp3Format
{
public:
    OutputFormat id() const override { return OutputFormat::Epub; }
};

} // namespace veltrano
