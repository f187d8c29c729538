<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>AacPiece</name>
    <message>
        <source>Cannot encode %1 to AAC: %2</source>
        <translation>Cannot encode %1 to AAC: %2</translation>
    </message>
    <message>
        <source>%1 is not a WAV file.</source>
        <translation>%1 is not a WAV file.</translation>
    </message>
    <message>
        <source>%1 holds no 16-bit mono sound.</source>
        <translation>%1 holds no 16-bit mono sound.</translation>
    </message>
    <message>
        <source>%1 is damaged.</source>
        <translation>%1 is damaged.</translation>
    </message>
</context>
<context>
    <name>AudioFormat</name>
    <message>
        <source>a read-along book NAME/NAME.epub, its text with one MP3 file per chapter that a reading system plays sentence by sentence, marking the sentence it reads</source>
        <translation>a read-along book NAME/NAME.epub, its text with one MP3 file per chapter that a reading system plays sentence by sentence, marking the sentence it reads</translation>
    </message>
    <message>
        <source>one AAC audiobook file NAME/NAME.m4b for the whole book, with its chapters and cover</source>
        <translation>one AAC audiobook file NAME/NAME.m4b for the whole book, with its chapters and cover</translation>
    </message>
    <message>
        <source>numbered MP3 files (the default)</source>
        <translation>numbered MP3 files (the default)</translation>
    </message>
    <message>
        <source>one Ogg Opus file NAME/NAME.opus for the whole book, with its chapters and cover</source>
        <translation>one Ogg Opus file NAME/NAME.opus for the whole book, with its chapters and cover</translation>
    </message>
    <message>
        <source>numbered WAV files</source>
        <translation>numbered WAV files</translation>
    </message>
</context>
<context>
    <name>AudioTags</name>
    <message>
        <source>Could not write the tags of the file %1.</source>
        <translation>Could not write the tags of the file %1.</translation>
    </message>
    <message>
        <source>Voice: %1. Speed: %2.</source>
        <translation>Voice: %1. Speed: %2.</translation>
    </message>
</context>
<context>
    <name>BookFormat</name>
    <message>
        <source>Cannot create the file %1: %2</source>
        <translation>Cannot create the file %1: %2</translation>
    </message>
    <message>
        <source>The disk is full: the audiobook %1 could not be written. Free some space and convert again; the spoken pieces are kept.</source>
        <translation>The disk is full: the audiobook %1 could not be written. Free some space and convert again; the spoken pieces are kept.</translation>
    </message>
</context>
<context>
    <name>ChapterSelection</name>
    <message>
        <source>%1 takes chapter numbers from 1 and ranges such as 3-12 or 5-, comma-separated; &quot;%2&quot; is not one.</source>
        <translation>%1 takes chapter numbers from 1 and ranges such as 3-12 or 5-, comma-separated; &quot;%2&quot; is not one.</translation>
    </message>
    <message>
        <source>%1 needs a list of chapters, such as 3-12,15.</source>
        <translation>%1 needs a list of chapters, such as 3-12,15.</translation>
    </message>
    <message>
        <source>%1: the range &quot;%2&quot; runs backwards; write the lower number first.</source>
        <translation>%1: the range &quot;%2&quot; runs backwards; write the lower number first.</translation>
    </message>
    <message>
        <source>This text has no chapters to choose from.</source>
        <translation>This text has no chapters to choose from.</translation>
    </message>
    <message>
        <source>There is no chapter %1: the book has one chapter.</source>
        <translation>There is no chapter %1: the book has one chapter.</translation>
    </message>
    <message>
        <source>There is no chapter %1: the book has %2 chapters.</source>
        <translation>There is no chapter %1: the book has %2 chapters.</translation>
    </message>
    <message>
        <source>The chapters chosen leave nothing to convert.</source>
        <translation>The chapters chosen leave nothing to convert.</translation>
    </message>
</context>
<context>
    <name>ConversionDriver</name>
    <message>
        <source>Give the voice files a name before converting. No file has been written.</source>
        <translation>Give the voice files a name before converting. No file has been written.</translation>
    </message>
    <message>
        <source>The name of the voice files cannot contain control characters (line feeds, tabs...). No file has been written.</source>
        <translation>The name of the voice files cannot contain control characters (line feeds, tabs...). No file has been written.</translation>
    </message>
    <message>
        <source>The name “%1” cannot be used for the voice files: it may not contain “/” nor be “.” or “..”. No file has been written.</source>
        <translation>The name “%1” cannot be used for the voice files: it may not contain “/” nor be “.” or “..”. No file has been written.</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; is too long: the file or folder &quot;%2&quot; would pass the %3 bytes this disk allows. Choose a shorter name. No file has been written.</source>
        <translation>The name &quot;%1&quot; is too long: the file or folder &quot;%2&quot; would pass the %3 bytes this disk allows. Choose a shorter name. No file has been written.</translation>
    </message>
    <message>
        <source>The path &quot;%1&quot; is too long: it would pass the %2 bytes the system allows. Choose a shorter name or another folder. No file has been written.</source>
        <translation>The path &quot;%1&quot; is too long: it would pass the %2 bytes the system allows. Choose a shorter name or another folder. No file has been written.</translation>
    </message>
    <message>
        <source>Cannot delete the playlist %1.</source>
        <translation>Cannot delete the playlist %1.</translation>
    </message>
    <message>
        <source>A conversion is already running.</source>
        <translation>A conversion is already running.</translation>
    </message>
    <message>
        <source>%1; the WAV was not kept because a %2 is already there</source>
        <translation>%1; the WAV was not kept because a %2 is already there</translation>
    </message>
    <message numerus="yes">
        <source>%n piece(s) of the book are not in the folder %1 yet (or were made from another text, voice or install): %2</source>
        <translation>
            <numerusform>%n piece of the book is not in the folder %1 yet (or was made from another text, voice or install): %2</numerusform>
            <numerusform>%n pieces of the book are not in the folder %1 yet (or were made from another text, voice or install): %2</numerusform>
        </translation>
    </message>
    <message>
        <source>The dialogue voice &quot;%1&quot; is not installed.</source>
        <translation>The dialogue voice &quot;%1&quot; is not installed.</translation>
    </message>
    <message>
        <source>No voice is installed for the book&apos;s passages in %1: the book&apos;s voice reads them.</source>
        <translation>No voice is installed for the book&apos;s passages in %1: the book&apos;s voice reads them.</translation>
    </message>
</context>
<context>
    <name>ConversionReport</name>
    <message>
        <source>The text is empty: nothing to convert.</source>
        <translation>The text is empty: nothing to convert.</translation>
    </message>
    <message>
        <source>the text is empty: nothing to convert.</source>
        <translation>the text is empty: nothing to convert.</translation>
    </message>
    <message>
        <source>The file %1 is not text: it holds NUL characters or is almost all control characters. Nothing was converted.</source>
        <translation>The file %1 is not text: it holds NUL characters or is almost all control characters. Nothing was converted.</translation>
    </message>
    <message>
        <source>%1 is not a text file (it holds NUL bytes or is mostly control characters); nothing was converted.</source>
        <translation>%1 is not a text file (it holds NUL bytes or is mostly control characters); nothing was converted.</translation>
    </message>
    <message>
        <source>The file %1 does not look like text: it holds NUL characters or is almost all control characters. Loaded, it would be read as noise.

Load it anyway?</source>
        <translation>The file %1 does not look like text: it holds NUL characters or is almost all control characters. Loaded, it would be read as noise.

Load it anyway?</translation>
    </message>
    <message>
        <source>it is not a text (it holds NUL characters or is mostly control characters)</source>
        <translation>it is not a text (it holds NUL characters or is mostly control characters)</translation>
    </message>
    <message>
        <source>The document is in “%1”, but no installed voice speaks that language: %2 reads it.</source>
        <translation>The document is in “%1”, but no installed voice speaks that language: %2 reads it.</translation>
    </message>
    <message>
        <source>the book is in &quot;%1&quot;, but no installed voice speaks it; reading with %2.</source>
        <translation>the book is in &quot;%1&quot;, but no installed voice speaks it; reading with %2.</translation>
    </message>
    <message>
        <source>The document is in “%1”: the voice %2 reads it.</source>
        <translation>The document is in “%1”: the voice %2 reads it.</translation>
    </message>
    <message>
        <source>The folder %1 holds the audiobook of “%2”. Replace it?

Its files will go to the trash.</source>
        <translation>The folder %1 holds the audiobook of “%2”. Replace it?

Its files will go to the trash.</translation>
    </message>
    <message>
        <source>The folder %1 holds files that are not of this text (%2). Replace them?

They will go to the trash.</source>
        <translation>The folder %1 holds files that are not of this text (%2). Replace them?

They will go to the trash.</translation>
    </message>
    <message>
        <source>the folder %1 is another text&apos;s audiobook; nothing was written.</source>
        <translation>the folder %1 is another text&apos;s audiobook; nothing was written.</translation>
    </message>
    <message>
        <source>the folder %1 holds files not made for this text (%2); nothing was written.</source>
        <translation>the folder %1 holds files not made for this text (%2); nothing was written.</translation>
    </message>
    <message>
        <source>the folder %1 holds the audiobook of &quot;%2&quot;; nothing was written.</source>
        <translation>the folder %1 holds the audiobook of &quot;%2&quot;; nothing was written.</translation>
    </message>
    <message>
        <source>Choose another --name or --output-dir, or give --replace to move its files to the trash and convert.</source>
        <translation>Choose another --name or --output-dir, or give --replace to move its files to the trash and convert.</translation>
    </message>
    <message>
        <source>Conversion cancelled. Files written: %1.
Folder: %2</source>
        <translation>Conversion cancelled. Files written: %1.
Folder: %2</translation>
    </message>
    <message>
        <source>cancelled; whole files left in %1: %2.</source>
        <translation>cancelled; whole files left in %1: %2.</translation>
    </message>
    <message>
        <source>File conversion finished. Time taken: %1 seconds</source>
        <translation>File conversion finished. Time taken: %1 seconds</translation>
    </message>
    <message>
        <source>Folder: %1
Files: %2
Total playing time: %3</source>
        <translation>Folder: %1
Files: %2
Total playing time: %3</translation>
    </message>
    <message>
        <source>%1, part %2/%3: files converted. It took %4 seconds.</source>
        <translation>%1, part %2/%3: files converted. It took %4 seconds.</translation>
    </message>
    <message>
        <source>%1: files converted. It took %2 seconds.</source>
        <translation>%1: files converted. It took %2 seconds.</translation>
    </message>
    <message>
        <source>Files converted. It took %1 seconds.</source>
        <translation>Files converted. It took %1 seconds.</translation>
    </message>
    <message>
        <source>These files have no MP3 and are kept as WAV:</source>
        <translation>These files have no MP3 and are kept as WAV:</translation>
    </message>
    <message numerus="yes">
        <source>%1: converted into %2, %n file(s)</source>
        <translation>
            <numerusform>%1: converted into %2, %n file</numerusform>
            <numerusform>%1: converted into %2, %n files</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: converted into %2, but some pieces have no MP3</source>
        <translation>%1: converted into %2, but some pieces have no MP3</translation>
    </message>
    <message>
        <source>%1: cancelled</source>
        <translation>%1: cancelled</translation>
    </message>
    <message>
        <source>%1: not converted: %2</source>
        <translation>%1: not converted: %2</translation>
    </message>
    <message>
        <source>Books of the queue:</source>
        <translation>Books of the queue:</translation>
    </message>
    <message>
        <source>%1: converted into %2</source>
        <translation>%1: converted into %2</translation>
    </message>
    <message>
        <source>%1: converted</source>
        <translation>%1: converted</translation>
    </message>
    <message>
        <source>%1: converted into %2, but some pieces have no MP3 (exit code 3)</source>
        <translation>%1: converted into %2, but some pieces have no MP3 (exit code 3)</translation>
    </message>
    <message>
        <source>%1: converted, but some pieces have no MP3 (exit code 3)</source>
        <translation>%1: converted, but some pieces have no MP3 (exit code 3)</translation>
    </message>
    <message>
        <source>%1: not converted (stopped)</source>
        <translation>%1: not converted (stopped)</translation>
    </message>
    <message>
        <source>%1: failed (exit code %2)</source>
        <translation>%1: failed (exit code %2)</translation>
    </message>
    <message>
        <source>%1 of %2 books not converted in full: %3</source>
        <translation>%1 of %2 books not converted in full: %3</translation>
    </message>
    <message>
        <source>piece %1 of %2, %3%</source>
        <translation>piece %1 of %2, %3%</translation>
    </message>
    <message>
        <source>, about %1:%2 left</source>
        <translation>, about %1:%2 left</translation>
    </message>
    <message>
        <source>Converting “%1”</source>
        <translation>Converting “%1”</translation>
    </message>
    <message>
        <source>Piece %1 of %2</source>
        <translation>Piece %1 of %2</translation>
    </message>
    <message>
        <source>Last step: assembling the book (piece %1 of %2)</source>
        <translation>Last step: assembling the book (piece %1 of %2)</translation>
    </message>
    <message>
        <source>Writing: %1</source>
        <translation>Writing: %1</translation>
    </message>
    <message>
        <source>Waiting: %1</source>
        <translation>Waiting: %1</translation>
    </message>
    <message>
        <source>Done:</source>
        <translation>Done:</translation>
    </message>
    <message>
        <source>Time: %1</source>
        <translation>Time: %1</translation>
    </message>
    <message>
        <source>, about %1 left</source>
        <translation>, about %1 left</translation>
    </message>
    <message>
        <source>%1% done</source>
        <translation>%1% done</translation>
    </message>
    <message>
        <source>The conversion is over.</source>
        <translation>The conversion is over.</translation>
    </message>
    <message>
        <source>Cancelling…</source>
        <translation>Cancelling…</translation>
    </message>
</context>
<context>
    <name>DocumentErrors</name>
    <message>
        <source>The document “%1” is damaged or is not a valid %2 file.</source>
        <translation>The document “%1” is damaged or is not a valid %2 file.</translation>
    </message>
    <message>
        <source>The document “%1” is protected by a password or encrypted and cannot be read.</source>
        <translation>The document “%1” is protected by a password or encrypted and cannot be read.</translation>
    </message>
    <message>
        <source>The document “%1” has no text to read.</source>
        <translation>The document “%1” has no text to read.</translation>
    </message>
    <message>
        <source>The PDF “%1” has no text, only pictures (it may be a scanned document). It must first go through a text recognition (OCR) program.</source>
        <translation>The PDF “%1” has no text, only pictures (it may be a scanned document). It must first go through a text recognition (OCR) program.</translation>
    </message>
    <message>
        <source>The file “%1” is not a document Veltrano can read (EPUB, ODT, DOCX, HTML, PDF or text).</source>
        <translation>The file “%1” is not a document Veltrano can read (EPUB, ODT, DOCX, HTML, PDF or text).</translation>
    </message>
    <message>
        <source>The document “%1” is too large: what has to be unpacked, or the text it gives, passes Veltrano&apos;s limits, far above any book. It was not read.</source>
        <translation>The document “%1” is too large: what has to be unpacked, or the text it gives, passes Veltrano&apos;s limits, far above any book. It was not read.</translation>
    </message>
    <message>
        <source>Reading the document “%1” was interrupted.</source>
        <translation>Reading the document “%1” was interrupted.</translation>
    </message>
</context>
<context>
    <name>EpubFormat</name>
    <message>
        <source>The read-along book was not made: %1 has no MP3.</source>
        <translation>The read-along book was not made: %1 has no MP3.</translation>
    </message>
</context>
<context>
    <name>HandOver</name>
    <message>
        <source>The running copy of Veltrano did not answer.</source>
        <translation>The running copy of Veltrano did not answer.</translation>
    </message>
    <message>
        <source>No running copy of Veltrano is listening.</source>
        <translation>No running copy of Veltrano is listening.</translation>
    </message>
    <message>
        <source>%1 is a folder, not a file; it was not opened.</source>
        <translation>%1 is a folder, not a file; it was not opened.</translation>
    </message>
    <message>
        <source>%1 is not a regular file (it is a FIFO, a socket or a device); it was not opened.</source>
        <translation>%1 is not a regular file (it is a FIFO, a socket or a device); it was not opened.</translation>
    </message>
    <message>
        <source>The path “%1” is not valid.</source>
        <translation>The path “%1” is not valid.</translation>
    </message>
</context>
<context>
    <name>Library</name>
    <message>
        <source>Cannot write the file %1: %2</source>
        <translation>Cannot write the file %1: %2</translation>
    </message>
    <message>
        <source>The library has no free folder for the book %1 in %2.</source>
        <translation>The library has no free folder for the book %1 in %2.</translation>
    </message>
    <message>
        <source>The folder %1 holds files not made for this book (%2).</source>
        <translation>The folder %1 holds files not made for this book (%2).</translation>
    </message>
    <message>
        <source>Cannot move %1 to the trash: %2</source>
        <translation>Cannot move %1 to the trash: %2</translation>
    </message>
</context>
<context>
    <name>M4bWriter</name>
    <message>
        <source>Cannot write the audiobook %1: %2</source>
        <translation>Cannot write the audiobook %1: %2</translation>
    </message>
    <message>
        <source>The book has no audio.</source>
        <translation>The book has no audio.</translation>
    </message>
    <message>
        <source>The pieces of the book were spoken differently: %1.</source>
        <translation>The pieces of the book were spoken differently: %1.</translation>
    </message>
</context>
<context>
    <name>Mp3Job</name>
    <message>
        <source>cannot read the WAV file: %1</source>
        <translation>cannot read the WAV file: %1</translation>
    </message>
    <message>
        <source>what lame wrote is not an MP3 file</source>
        <translation>what lame wrote is not an MP3 file</translation>
    </message>
    <message>
        <source>the lame program was not found</source>
        <translation>the lame program was not found</translation>
    </message>
    <message>
        <source>cannot create the MP3 file: %1</source>
        <translation>cannot create the MP3 file: %1</translation>
    </message>
    <message>
        <source>cannot start the lame program: %1</source>
        <translation>cannot start the lame program: %1</translation>
    </message>
    <message>
        <source>lame stopped before it finished</source>
        <translation>lame stopped before it finished</translation>
    </message>
    <message>
        <source>lame ended with exit code %1</source>
        <translation>lame ended with exit code %1</translation>
    </message>
    <message>
        <source>lame wrote no MP3 file</source>
        <translation>lame wrote no MP3 file</translation>
    </message>
    <message>
        <source>lame made no progress for %1 seconds and was stopped</source>
        <translation>lame made no progress for %1 seconds and was stopped</translation>
    </message>
    <message>
        <source>cannot save the MP3 file: %1</source>
        <translation>cannot save the MP3 file: %1</translation>
    </message>
</context>
<context>
    <name>Notes</name>
    <message>
        <source>Note %1.</source>
        <translation>Note %1.</translation>
    </message>
</context>
<context>
    <name>OpusFormat</name>
    <message>
        <source>Cannot write the audiobook %1: %2</source>
        <translation>Cannot write the audiobook %1: %2</translation>
    </message>
    <message>
        <source>The book has no audio.</source>
        <translation>The book has no audio.</translation>
    </message>
    <message>
        <source>The pieces of the book were spoken differently: %1.</source>
        <translation>The pieces of the book were spoken differently: %1.</translation>
    </message>
</context>
<context>
    <name>OutputFolder</name>
    <message>
        <source>Cannot create the folder %1: %2</source>
        <translation>Cannot create the folder %1: %2</translation>
    </message>
    <message>
        <source>%1 is not a working folder of this program (a link, a file or another user&apos;s folder has its name). Nothing was written: remove it, or choose another name for the voice files.</source>
        <translation>%1 is not a working folder of this program (a link, a file or another user&apos;s folder has its name). Nothing was written: remove it, or choose another name for the voice files.</translation>
    </message>
    <message>
        <source>The folder %1 holds the audiobook of “%2”. Nothing was written: choose another name for the voice files.</source>
        <translation>The folder %1 holds the audiobook of “%2”. Nothing was written: choose another name for the voice files.</translation>
    </message>
    <message>
        <source>The folder %1 holds the audiobook of another text. Nothing was written: choose another name for the voice files.</source>
        <translation>The folder %1 holds the audiobook of another text. Nothing was written: choose another name for the voice files.</translation>
    </message>
    <message>
        <source>The folder %1 holds files not made for this text (%2). Nothing was written: choose another name for the voice files.</source>
        <translation>The folder %1 holds files not made for this text (%2). Nothing was written: choose another name for the voice files.</translation>
    </message>
    <message>
        <source>Another conversion (process %2 on %3) is writing into the folder %1.</source>
        <translation>Another conversion (process %2 on %3) is writing into the folder %1.</translation>
    </message>
    <message>
        <source>Another conversion is writing into the folder %1.</source>
        <translation>Another conversion is writing into the folder %1.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be locked: %2</source>
        <translation>The folder %1 cannot be locked: %2</translation>
    </message>
    <message>
        <source>Could not move %1 to the trash (%2). Nothing else was replaced.</source>
        <translation>Could not move %1 to the trash (%2). Nothing else was replaced.</translation>
    </message>
</context>
<context>
    <name>PartFile</name>
    <message>
        <source>The disk of the folder %1 is full: about %2 more are needed to go on (%3 free). Free some space there and convert again; the files already made are kept.</source>
        <translation>The disk of the folder %1 is full: about %2 more are needed to go on (%3 free). Free some space there and convert again; the files already made are kept.</translation>
    </message>
</context>
<context>
    <name>PieceSpeaker</name>
    <message>
        <source>Cannot create the file %1: %2</source>
        <translation>Cannot create the file %1: %2</translation>
    </message>
</context>
<context>
    <name>Playlist</name>
    <message>
        <source>Could not save the playlist %1: %2</source>
        <translation>Could not save the playlist %1: %2</translation>
    </message>
</context>
<context>
    <name>PronunciationRules</name>
    <message>
        <source>a tab is missing between the text to find and how to say it</source>
        <translation>a tab is missing between the text to find and how to say it</translation>
    </message>
    <message>
        <source>there are more than four tab-separated fields</source>
        <translation>there are more than four tab-separated fields</translation>
    </message>
    <message>
        <source>there is no text to find before the tab</source>
        <translation>there is no text to find before the tab</translation>
    </message>
    <message>
        <source>there is no option “%1” (the options are word, regex and case)</source>
        <translation>there is no option “%1” (the options are word, regex and case)</translation>
    </message>
    <message>
        <source>the language “%1” is unknown (it may be ca, es, en or nothing)</source>
        <translation>the language “%1” is unknown (it may be ca, es, en or nothing)</translation>
    </message>
    <message>
        <source>the regular expression is not valid: %1</source>
        <translation>the regular expression is not valid: %1</translation>
    </message>
    <message>
        <source>the replacement says \%1, but the regular expression has fewer groups</source>
        <translation>the replacement says \%1, but the regular expression has fewer groups</translation>
    </message>
    <message>
        <source>%1, line %2: %3; the line is not applied.</source>
        <translation>%1, line %2: %3; the line is not applied.</translation>
    </message>
    <message>
        <source>%1: more lines are not rules and are not applied (%2 in all).</source>
        <translation>%1: more lines are not rules and are not applied (%2 in all).</translation>
    </message>
    <message>
        <source>The pronunciation rules in %1 are not used: the file is larger than %2 MB, more than any list of rules.</source>
        <translation>The pronunciation rules in %1 are not used: the file is larger than %2 MB, more than any list of rules.</translation>
    </message>
    <message>
        <source>The pronunciation rules in %1 are not used: the file is not UTF-8 text.</source>
        <translation>The pronunciation rules in %1 are not used: the file is not UTF-8 text.</translation>
    </message>
    <message>
        <source>Cannot read the pronunciation rules in %1: %2</source>
        <translation>Cannot read the pronunciation rules in %1: %2</translation>
    </message>
    <message>
        <source>The program&apos;s own pronunciation rules were not found.</source>
        <translation>The program&apos;s own pronunciation rules were not found.</translation>
    </message>
</context>
<context>
    <name>ReadAlongEpub</name>
    <message>
        <source>Cannot create the file %1: %2</source>
        <translation>Cannot create the file %1: %2</translation>
    </message>
    <message>
        <source>Cannot write the book %1: %2</source>
        <translation>Cannot write the book %1: %2</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Cannot save the settings file %1</source>
        <translation>Cannot save the settings file %1</translation>
    </message>
</context>
<context>
    <name>Subtitles</name>
    <message>
        <source>Cannot create the file %1: %2</source>
        <translation>Cannot create the file %1: %2</translation>
    </message>
    <message>
        <source>Cannot write the file %1: %2</source>
        <translation>Cannot write the file %1: %2</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>you have no permission to write there</source>
        <translation>you have no permission to write there</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>the disk is read-only</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>part of the path is a file, not a folder</source>
        <translation>part of the path is a file, not a folder</translation>
    </message>
    <message>
        <source>a file of that name is already there, not a folder</source>
        <translation>a file of that name is already there, not a folder</translation>
    </message>
    <message>
        <source>a folder of that name is there</source>
        <translation>a folder of that name is there</translation>
    </message>
    <message>
        <source>the folder it was to be made in does not exist</source>
        <translation>the folder it was to be made in does not exist</translation>
    </message>
    <message>
        <source>the name is too long</source>
        <translation>the name is too long</translation>
    </message>
    <message>
        <source>disk read or write error</source>
        <translation>disk read or write error</translation>
    </message>
</context>
<context>
    <name>TextFile</name>
    <message>
        <source>%1 is a folder, not a file; it was not opened.</source>
        <translation>%1 is a folder, not a file; it was not opened.</translation>
    </message>
    <message>
        <source>%1 is not a regular file (it is a FIFO, a socket or a device); it was not opened.</source>
        <translation>%1 is not a regular file (it is a FIFO, a socket or a device); it was not opened.</translation>
    </message>
    <message>
        <source>The text %1 is too large: over %2 MB, more than can be converted at once with this computer&apos;s memory.</source>
        <translation>The text %1 is too large: over %2 MB, more than can be converted at once with this computer&apos;s memory.</translation>
    </message>
</context>
<context>
    <name>WavFormat</name>
    <message>
        <source>Cannot save the file %1: %2</source>
        <translation>Cannot save the file %1: %2</translation>
    </message>
</context>
<context>
    <name>WholeBook</name>
    <message>
        <source>A piece of the book is missing: %1.</source>
        <translation>A piece of the book is missing: %1.</translation>
    </message>
    <message>
        <source>Cannot create the file %1: %2</source>
        <translation>Cannot create the file %1: %2</translation>
    </message>
</context>
<context>
    <name>veltrano::EspeakEngine</name>
    <message>
        <source>The speech engine (eSpeak NG) cannot be started: %1</source>
        <translation>The speech engine (eSpeak NG) cannot be started: %1</translation>
    </message>
    <message>
        <source>The speech engine (eSpeak NG) has no voices installed.</source>
        <translation>The speech engine (eSpeak NG) has no voices installed.</translation>
    </message>
</context>
<context>
    <name>veltrano::FestivalEngine</name>
    <message>
        <source>The Catalan voice (Festival) cannot be started: %1</source>
        <translation>The Catalan voice (Festival) cannot be started: %1</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) stopped unexpectedly (%1).</source>
        <translation>The Catalan voice (Festival) stopped unexpectedly (%1).</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) did not respond for %1 seconds and has been stopped.</source>
        <translation>The Catalan voice (Festival) did not respond for %1 seconds and has been stopped.</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) could not speak the text: %1</source>
        <translation>The Catalan voice (Festival) could not speak the text: %1</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) did not start in time.</source>
        <translation>The Catalan voice (Festival) did not start in time.</translation>
    </message>
</context>
<context>
    <name>veltrano::PulseOutput</name>
    <message>
        <source>Cannot read aloud: the sound server (PulseAudio) cannot be reached (%1).</source>
        <translation>Cannot read aloud: the sound server (PulseAudio) cannot be reached (%1).</translation>
    </message>
</context>
<context>
    <name>veltrano::ReadAloud</name>
    <message>
        <source>Unknown voice &quot;%1&quot;.</source>
        <translation>Unknown voice &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>veltrano::SpeakToFileJob</name>
    <message>
        <source>Cancelled.</source>
        <translation>Cancelled.</translation>
    </message>
    <message>
        <source>Unknown voice &quot;%1&quot;.</source>
        <translation>Unknown voice &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>veltrano::WavFileSink</name>
    <message>
        <source>Cannot create the sound file &quot;%1&quot;: %2</source>
        <translation>Cannot create the sound file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Cannot write the sound file &quot;%1&quot;: voices with different sample rates cannot speak into one file.</source>
        <translation>Cannot write the sound file &quot;%1&quot;: voices with different sample rates cannot speak into one file.</translation>
    </message>
</context>
</TS>
