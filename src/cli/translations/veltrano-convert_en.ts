<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>VeltranoConvert</name>
    <message>
        <source>A read-along book (--format epub) is made in one run, without --part or --finish.</source>
        <translation>A read-along book (--format epub) is made in one run, without --part or --finish.</translation>
    </message>
    <message>
        <source>&quot;mp3&quot; (the default), &quot;wav&quot;, one file for the whole book with its chapters and cover: &quot;m4b&quot; (AAC audiobook) or &quot;opus&quot;, or &quot;epub&quot;: a read-along book NAME/NAME.epub, its text with one MP3 file per chapter that a reading system plays sentence by sentence, marking the sentence it reads.</source>
        <translation>&quot;mp3&quot; (the default), &quot;wav&quot;, one file for the whole book with its chapters and cover: &quot;m4b&quot; (AAC audiobook) or &quot;opus&quot;, or &quot;epub&quot;: a read-along book NAME/NAME.epub, its text with one MP3 file per chapter that a reading system plays sentence by sentence, marking the sentence it reads.</translation>
    </message>
    <message>
        <source>--format takes &quot;mp3&quot;, &quot;wav&quot;, &quot;m4b&quot;, &quot;opus&quot; or &quot;epub&quot;, not &quot;%1&quot;.</source>
        <translation>--format takes &quot;mp3&quot;, &quot;wav&quot;, &quot;m4b&quot;, &quot;opus&quot; or &quot;epub&quot;, not &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Make every file again, even those an earlier run left whole and unchanged.</source>
        <translation>Make every file again, even those an earlier run left whole and unchanged.</translation>
    </message>
    <message>
        <source>Kilobits per second of an M4B book, 16 to 320 (default 48).</source>
        <translation>Kilobits per second of an M4B book, 16 to 320 (default 48).</translation>
    </message>
    <message>
        <source>Leave the volume as the voice gives it (by default every file is brought to -19 LUFS, with ReplayGain or R128 tags).</source>
        <translation>Leave the volume as the voice gives it (by default every file is brought to -19 LUFS, with ReplayGain or R128 tags).</translation>
    </message>
    <message>
        <source>Numbered files start without the spoken &quot;Name. N.&quot;.</source>
        <translation>Numbered files start without the spoken &quot;Name. N.&quot;.</translation>
    </message>
    <message>
        <source>--bitrate takes a whole number of kilobits per second from 16 to 320, not &quot;%1&quot;.</source>
        <translation>--bitrate takes a whole number of kilobits per second from 16 to 320, not &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>cancelled; whole files left in %1: %2.</source>
        <translation>cancelled; whole files left in %1: %2.</translation>
    </message>
    <message>
        <source>Write WAV files instead of MP3.</source>
        <translation>Write WAV files instead of MP3.</translation>
    </message>
    <message>
        <source>One file for the whole text, without numbers.</source>
        <translation>One file for the whole text, without numbers.</translation>
    </message>
    <message>
        <source>&quot;chapters&quot;: every chapter of the book starts a new file (a long chapter is still cut into pieces of about 10,000 characters; --single wins over this).</source>
        <translation>&quot;chapters&quot;: every chapter of the book starts a new file (a long chapter is still cut into pieces of about 10,000 characters; --single wins over this).</translation>
    </message>
    <message>
        <source>Subtitles beside every audio file, of the same name: any of srt, vtt (WebVTT) and lrc (lyrics, with a time per word for eSpeak NG voices), comma-separated. One cue per sentence, timed where the voice says it, showing the text as written.</source>
        <translation>Subtitles beside every audio file, of the same name: any of srt, vtt (WebVTT) and lrc (lyrics, with a time per word for eSpeak NG voices), comma-separated. One cue per sentence, timed where the voice says it, showing the text as written.</translation>
    </message>
    <message>
        <source>--subtitles takes srt, vtt or lrc, comma-separated, not &quot;%1&quot;.</source>
        <translation>--subtitles takes srt, vtt or lrc, comma-separated, not &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>--split takes &quot;chapters&quot;, not &quot;%1&quot;.</source>
        <translation>--split takes &quot;chapters&quot;, not &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Folder in which the output folder is made (default: the file&apos;s folder; the current folder for standard input).</source>
        <translation>Folder in which the output folder is made (default: the file&apos;s folder; the current folder for standard input).</translation>
    </message>
    <message>
        <source>Speed from -10 to 10 (0 is normal).</source>
        <translation>Speed from -10 to 10 (0 is normal).</translation>
    </message>
    <message>
        <source>Silence added between two sentences of a paragraph, in milliseconds (0 to 10000; 0 adds none).</source>
        <translation>Silence added between two sentences of a paragraph, in milliseconds (0 to 10000; 0 adds none).</translation>
    </message>
    <message>
        <source>Silence added where a line break parts two sentences, in milliseconds.</source>
        <translation>Silence added where a line break parts two sentences, in milliseconds.</translation>
    </message>
    <message>
        <source>Silence added before a chapter, in milliseconds (a heading starts one in a text without chapters).</source>
        <translation>Silence added before a chapter, in milliseconds (a heading starts one in a text without chapters).</translation>
    </message>
    <message>
        <source>Silence added after a heading (a line of up to 80 characters that does not end with . ! ? : ; or , and is followed by text), in milliseconds. Without these options, the pauses chosen last in the window are used.</source>
        <translation>Silence added after a heading (a line of up to 80 characters that does not end with . ! ? : ; or , and is followed by text), in milliseconds. Without these options, the pauses chosen last in the window are used.</translation>
    </message>
    <message>
        <source>--%1 takes a whole number of milliseconds from 0 to 10000, not &quot;%2&quot;.</source>
        <translation>--%1 takes a whole number of milliseconds from 0 to 10000, not &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>List the voices (id, language, description; tab-separated) and exit.</source>
        <translation>List the voices (id, language, description; tab-separated) and exit.</translation>
    </message>
    <message>
        <source>Speak nothing; print one line per output file: its path, the offset of its first character in the cleaned text and its length in characters (tab-separated).</source>
        <translation>Speak nothing; print one line per output file: its path, the offset of its first character in the cleaned text and its length in characters (tab-separated).</translation>
    </message>
    <message>
        <source>--rate takes a whole number from -10 to 10, not &quot;%1&quot;.</source>
        <translation>--rate takes a whole number from -10 to 10, not &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>no input file given (see --help).</source>
        <translation>no input file given (see --help).</translation>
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
        <source>Cannot open file %1</source>
        <translation>Cannot open file %1</translation>
    </message>
    <message>
        <source>Cannot open file -</source>
        <translation>Cannot open file -</translation>
    </message>
    <message>
        <source>no voice &quot;%1&quot; (see --list-voices).</source>
        <translation>no voice &quot;%1&quot; (see --list-voices).</translation>
    </message>
    <message>
        <source>ignoring the stored speed: %1</source>
        <translation>ignoring the stored speed: %1</translation>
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
        <source>%1 is not a text file (it holds NUL bytes or is mostly control characters); nothing was converted.</source>
        <translation>%1 is not a text file (it holds NUL bytes or is mostly control characters); nothing was converted.</translation>
    </message>
    <message>
        <source>the text is empty: nothing to convert.</source>
        <translation>the text is empty: nothing to convert.</translation>
    </message>
    <message>
        <source>not enough memory for this text; nothing more was done.</source>
        <translation>not enough memory for this text; nothing more was done.</translation>
    </message>
    <message>
        <source>cannot write to standard output: %1</source>
        <translation>cannot write to standard output: %1</translation>
    </message>
    <message>
        <source>Converts a document (EPUB, ODT, DOCX, HTML, PDF or plain text) to spoken MP3 (or WAV) files of about 10,000 characters each, in a folder named after the book.</source>
        <translation>Converts a document (EPUB, ODT, DOCX, HTML, PDF or plain text) to spoken MP3 (or WAV) files of about 10,000 characters each, in a folder named after the book.</translation>
    </message>
    <message>
        <source>Exit codes:
  0  all files written
  1  usage error (unknown option, bad value, bad name, empty text)
  2  the input could not be read, is damaged or encrypted, is too large or is not text
  3  all files written, but some pieces have no MP3 (their WAV kept)
  4  speech or output error (files finished before it are kept)
</source>
        <translation>Exit codes:
  0  all files written
  1  usage error (unknown option, bad value, bad name, empty text)
  2  the input could not be read, is damaged or encrypted, is too large or is not text
  3  all files written, but some pieces have no MP3 (their WAV kept)
  4  speech or output error (files finished before it are kept)
</translation>
    </message>
    <message>
        <source>Name of the output folder and files (default: the document&apos;s title, else the file&apos;s name without extension; &quot;sensenom&quot; for standard input).</source>
        <translation>Name of the output folder and files (default: the document&apos;s title, else the file&apos;s name without extension; &quot;sensenom&quot; for standard input).</translation>
    </message>
    <message>
        <source>When the output folder holds another book&apos;s audio, or files not made for this text under the names to write, move them to the trash and convert (without it the run stops and touches nothing).</source>
        <translation>When the output folder holds another book&apos;s audio, or files not made for this text under the names to write, move them to the trash and convert (without it the run stops and touches nothing).</translation>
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
        <source>the book is in &quot;%1&quot;, but no installed voice speaks it; reading with %2.</source>
        <translation>the book is in &quot;%1&quot;, but no installed voice speaks it; reading with %2.</translation>
    </message>
    <message>
        <source>--notes takes &quot;end&quot; or &quot;skip&quot;, not &quot;%1&quot;.</source>
        <translation>--notes takes &quot;end&quot; or &quot;skip&quot;, not &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>A document&apos;s footnotes and endnotes: &quot;end&quot; reads each at the end of its chapter, introduced by its number (the default); &quot;skip&quot; leaves them out. Their calls are never read inside the text.</source>
        <translation>A document&apos;s footnotes and endnotes: &quot;end&quot; reads each at the end of its chapter, introduced by its number (the default); &quot;skip&quot; leaves them out. Their calls are never read inside the text.</translation>
    </message>
    <message>
        <source>Voice, by description or id as --list-voices shows them, or a language code (ca, es, en-gb) for the first voice of that language. Without it, a document that declares its language is read by a voice of that language (the one chosen last in the window when it speaks it).</source>
        <translation>Voice, by description or id as --list-voices shows them, or a language code (ca, es, en-gb) for the first voice of that language. Without it, a document that declares its language is read by a voice of that language (the one chosen last in the window when it speaks it).</translation>
    </message>
    <message>
        <source>Pronunciation rules file to apply as well (may be given more than once): one rule a line, match&lt;TAB&gt;replacement[&lt;TAB&gt;options[&lt;TAB&gt;language]]. The rules of $XDG_CONFIG_HOME/veltrano/pronunciation.tsv come first, then these, then the program&apos;s own for the voice&apos;s language.</source>
        <translation>Pronunciation rules file to apply as well (may be given more than once): one rule a line, match&lt;TAB&gt;replacement[&lt;TAB&gt;options[&lt;TAB&gt;language]]. The rules of $XDG_CONFIG_HOME/veltrano/pronunciation.tsv come first, then these, then the program&apos;s own for the voice&apos;s language.</translation>
    </message>
    <message>
        <source>Leave out the program&apos;s own pronunciation rules (the abbreviations said in full).</source>
        <translation>Leave out the program&apos;s own pronunciation rules (the abbreviations said in full).</translation>
    </message>
    <message>
        <source>cannot read the rules file %1: %2</source>
        <translation>cannot read the rules file %1: %2</translation>
    </message>
    <message>
        <source>  5  --finish: some pieces of the book are not there yet
With several books, the exit code is the worst of theirs (a stop signal, then 4, 2, 1, 5, 3).
</source>
        <translation>  5  --finish: some pieces of the book are not there yet
With several books, the exit code is the worst of theirs (a stop signal, then 4, 2, 1, 5, 3).
</translation>
    </message>
    <message>
        <source>With several books: how many are converted at once (default and most: one per processor this program may use).</source>
        <translation>With several books: how many are converted at once (default and most: one per processor this program may use).</translation>
    </message>
    <message>
        <source>Speak and encode only the K-th of N equal slices of the book&apos;s pieces, into the book&apos;s folder, which other runs (on other machines too) may fill at the same time. --finish then completes the book.</source>
        <translation>Speak and encode only the K-th of N equal slices of the book&apos;s pieces, into the book&apos;s folder, which other runs (on other machines too) may fill at the same time. --finish then completes the book.</translation>
    </message>
    <message>
        <source>Speak nothing: once every piece of the book is in its folder (made by --part runs), write what needs the whole book (playlist, track totals, the one file); otherwise name the missing pieces and exit with code 5.</source>
        <translation>Speak nothing: once every piece of the book is in its folder (made by --part runs), write what needs the whole book (playlist, track totals, the one file); otherwise name the missing pieces and exit with code 5.</translation>
    </message>
    <message>
        <source>Document to convert (EPUB, ODT, DOCX, HTML, PDF or plain text), or - for standard input (plain text). Several documents are converted each into its own folder.</source>
        <translation>Document to convert (EPUB, ODT, DOCX, HTML, PDF or plain text), or - for standard input (plain text). Several documents are converted each into its own folder.</translation>
    </message>
    <message>
        <source>--jobs takes a whole number from 1 up, not &quot;%1&quot;.</source>
        <translation>--jobs takes a whole number from 1 up, not &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>--part takes K/N, two whole numbers with 1 &lt;= K &lt;= N, not &quot;%1&quot;.</source>
        <translation>--part takes K/N, two whole numbers with 1 &lt;= K &lt;= N, not &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>--part and --finish are separate runs.</source>
        <translation>--part and --finish are separate runs.</translation>
    </message>
    <message>
        <source>%1 takes a single book, not several.</source>
        <translation>%1 takes a single book, not several.</translation>
    </message>
    <message>
        <source>standard input (-) can only be converted alone.</source>
        <translation>standard input (-) can only be converted alone.</translation>
    </message>
    <message>
        <source>%1 is given twice; each book is converted once.</source>
        <translation>%1 is given twice; each book is converted once.</translation>
    </message>
    <message>
        <source>%1: converted into %2</source>
        <translation>%1: converted into %2</translation>
    </message>
    <message>
        <source>%1: converted into %2, but some pieces have no MP3 (exit code 3)</source>
        <translation>%1: converted into %2, but some pieces have no MP3 (exit code 3)</translation>
    </message>
    <message>
        <source>%1: converted</source>
        <translation>%1: converted</translation>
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
</context>
</TS>
