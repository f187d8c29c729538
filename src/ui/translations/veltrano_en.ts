<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>Startup</name>
    <message>
        <source>Usage: veltrano [OPTION] [FILE]
Reads texts aloud and turns them into WAV or MP3 audio files.

Options:
  -h, --help     show this help and exit
  -v, --version  show the program&apos;s version and exit
  --             what follows is the file, even if it starts with &quot;-&quot;

Without FILE the main window opens. A .veltrano file is converted to MP3 files
in a folder named after it, beside the file, without any question, and the
program ends when the conversion is over. Any other document (EPUB, ODT, DOCX,
HTML, PDF or text) opens in the window, as with the Open button. If the
program is already running, the file goes to the running copy.

To convert without a window: veltrano-convert (see &quot;man veltrano-convert&quot;).
</source>
        <translation>Usage: veltrano [OPTION] [FILE]
Reads texts aloud and turns them into WAV or MP3 audio files.

Options:
  -h, --help     show this help and exit
  -v, --version  show the program&apos;s version and exit
  --             what follows is the file, even if it starts with &quot;-&quot;

Without FILE the main window opens. A .veltrano file is converted to MP3 files
in a folder named after it, beside the file, without any question, and the
program ends when the conversion is over. Any other document (EPUB, ODT, DOCX,
HTML, PDF or text) opens in the window, as with the Open button. If the
program is already running, the file goes to the running copy.

To convert without a window: veltrano-convert (see &quot;man veltrano-convert&quot;).
</translation>
    </message>
    <message>
        <source>Veltrano is already running and did not take the file %1: %2</source>
        <translation>Veltrano is already running and did not take the file %1: %2</translation>
    </message>
</context>
<context>
    <name>veltrano::AboutDialog</name>
    <message>
        <source>Veltrano credits</source>
        <translation>Veltrano credits</translation>
    </message>
    <message>
        <source>I am Trovi the Clown :)</source>
        <translation>I am Trovi the Clown :)</translation>
    </message>
    <message>
        <source>Veltrano</source>
        <translation>Veltrano</translation>
    </message>
    <message>
        <source>Version 15 - 26/01/2007</source>
        <translation>Version 15 - 26/01/2007</translation>
    </message>
    <message>
        <source>Victories come not only from the successes achieved but, above all, from the difficulties overcome</source>
        <translation>Victories come not only from the successes achieved but, above all, from the difficulties overcome</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>veltrano::DocumentOpener</name>
    <message>
        <source>EPUB books (*.epub)</source>
        <translation>EPUB books (*.epub)</translation>
    </message>
    <message>
        <source>OpenDocument text documents (*.odt)</source>
        <translation>OpenDocument text documents (*.odt)</translation>
    </message>
    <message>
        <source>Word documents (*.docx)</source>
        <translation>Word documents (*.docx)</translation>
    </message>
    <message>
        <source>Web pages (*.html *.htm *.xhtml)</source>
        <translation>Web pages (*.html *.htm *.xhtml)</translation>
    </message>
    <message>
        <source>PDF documents (*.pdf)</source>
        <translation>PDF documents (*.pdf)</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>Veltrano texts (*.veltrano)</source>
        <translation>Veltrano texts (*.veltrano)</translation>
    </message>
    <message>
        <source>All documents (%1)</source>
        <translation>All documents (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>The file %1 is too large for this computer&apos;s memory. It was not loaded.</source>
        <translation>The file %1 is too large for this computer&apos;s memory. It was not loaded.</translation>
    </message>
</context>
<context>
    <name>veltrano::MainWindow</name>
    <message>
        <source>Choose the &amp;voice:</source>
        <translation>Choose the &amp;voice:</translation>
    </message>
    <message>
        <source>Reading spee&amp;d:</source>
        <translation>Reading spee&amp;d:</translation>
    </message>
    <message>
        <source>&amp;Name of the voice files:</source>
        <translation>&amp;Name of the voice files:</translation>
    </message>
    <message>
        <source>Voice</source>
        <translation>Voice</translation>
    </message>
    <message>
        <source>The voice that reads the text and converts it into audio files</source>
        <translation>The voice that reads the text and converts it into audio files</translation>
    </message>
    <message>
        <source>Reading speed</source>
        <translation>Reading speed</translation>
    </message>
    <message>
        <source>From -10, the slowest, to 10, the fastest</source>
        <translation>From -10, the slowest, to 10, the fastest</translation>
    </message>
    <message>
        <source>Current speed</source>
        <translation>Current speed</translation>
    </message>
    <message>
        <source>Name of the voice files</source>
        <translation>Name of the voice files</translation>
    </message>
    <message>
        <source>Name of the folder and of the files the conversion makes</source>
        <translation>Name of the folder and of the files the conversion makes</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>The text that is read aloud or converted into audio files</source>
        <translation>The text that is read aloud or converted into audio files</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Loads a text file into the text box</source>
        <translation>Loads a text file into the text box</translation>
    </message>
    <message>
        <source>&amp;Read</source>
        <comment>button</comment>
        <translation>&amp;Read</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Reads the text box aloud</source>
        <translation>Reads the text box aloud</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>S&amp;top</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Stops the reading</source>
        <translation>Stops the reading</translation>
    </message>
    <message>
        <source>To &amp;WAV</source>
        <translation>To &amp;WAV</translation>
    </message>
    <message>
        <source>To WAV</source>
        <translation>To WAV</translation>
    </message>
    <message>
        <source>Converts the text into WAV files</source>
        <translation>Converts the text into WAV files</translation>
    </message>
    <message>
        <source>To &amp;MP3</source>
        <translation>To &amp;MP3</translation>
    </message>
    <message>
        <source>To MP3</source>
        <translation>To MP3</translation>
    </message>
    <message>
        <source>Converts the text into MP3 files</source>
        <translation>Converts the text into MP3 files</translation>
    </message>
    <message>
        <source>To M&amp;4B</source>
        <translation>To M&amp;4B</translation>
    </message>
    <message>
        <source>To M4B</source>
        <translation>To M4B</translation>
    </message>
    <message>
        <source>Converts the text into one M4B audiobook file, with chapters and cover</source>
        <translation>Converts the text into one M4B audiobook file, with chapters and cover</translation>
    </message>
    <message>
        <source>To &amp;EPUB</source>
        <translation>To &amp;EPUB</translation>
    </message>
    <message>
        <source>To EPUB</source>
        <translation>To EPUB</translation>
    </message>
    <message>
        <source>Converts the text into an EPUB book that the voice reads sentence by sentence</source>
        <translation>Converts the text into an EPUB book that the voice reads sentence by sentence</translation>
    </message>
    <message>
        <source>&amp;Credits</source>
        <translation>&amp;Credits</translation>
    </message>
    <message>
        <source>Credits</source>
        <translation>Credits</translation>
    </message>
    <message>
        <source>Shows the program&apos;s credits</source>
        <translation>Shows the program&apos;s credits</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Leaves the program</source>
        <translation>Leaves the program</translation>
    </message>
    <message>
        <source>&amp;Documents</source>
        <translation>&amp;Documents</translation>
    </message>
    <message>
        <source>&amp;Recent files</source>
        <translation>&amp;Recent files</translation>
    </message>
    <message>
        <source>Re&amp;ading</source>
        <translation>Re&amp;ading</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>Reading &amp;speed</source>
        <translation>Reading &amp;speed</translation>
    </message>
    <message>
        <source>O&amp;ptions</source>
        <translation>O&amp;ptions</translation>
    </message>
    <message>
        <source>&amp;Subtitles</source>
        <translation>&amp;Subtitles</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>P&amp;auses...</source>
        <translation>P&amp;auses...</translation>
    </message>
    <message>
        <source>&amp;Pronunciation...</source>
        <translation>&amp;Pronunciation...</translation>
    </message>
    <message>
        <source>Faster</source>
        <translation>Faster</translation>
    </message>
    <message>
        <source>Slower</source>
        <translation>Slower</translation>
    </message>
    <message>
        <source>Only one single WAV or MP3 file</source>
        <translation>Only one single WAV or MP3 file</translation>
    </message>
    <message>
        <source>No spoken header</source>
        <translation>No spoken header</translation>
    </message>
    <message>
        <source>One file per chapter</source>
        <translation>One file per chapter</translation>
    </message>
    <message>
        <source>&amp;Read</source>
        <translation>&amp;Read</translation>
    </message>
    <message>
        <source>Pa&amp;use</source>
        <translation>Pa&amp;use</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <source>&amp;Previous sentence</source>
        <translation>&amp;Previous sentence</translation>
    </message>
    <message>
        <source>&amp;Next sentence</source>
        <translation>&amp;Next sentence</translation>
    </message>
    <message>
        <source>Previous p&amp;aragraph</source>
        <translation>Previous p&amp;aragraph</translation>
    </message>
    <message>
        <source>Next paragrap&amp;h</source>
        <translation>Next paragrap&amp;h</translation>
    </message>
    <message>
        <source>&amp;Continue</source>
        <translation>&amp;Continue</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Open folder</translation>
    </message>
</context>
<context>
    <name>veltrano::PausesDialog</name>
    <message>
        <source>Pauses</source>
        <translation>Pauses</translation>
    </message>
    <message>
        <source>Silence added before each sentence, in milliseconds, by what parts it from the one before, on top of the voice&apos;s own pause after every sentence. 0 adds none.</source>
        <translation>Silence added before each sentence, in milliseconds, by what parts it from the one before, on top of the voice&apos;s own pause after every sentence. 0 adds none.</translation>
    </message>
    <message>
        <source>Between &amp;sentences of a paragraph:</source>
        <translation>Between &amp;sentences of a paragraph:</translation>
    </message>
    <message>
        <source>Between &amp;paragraphs:</source>
        <translation>Between &amp;paragraphs:</translation>
    </message>
    <message>
        <source>Before a &amp;chapter:</source>
        <translation>Before a &amp;chapter:</translation>
    </message>
    <message>
        <source>After a &amp;heading:</source>
        <translation>After a &amp;heading:</translation>
    </message>
</context>
<context>
    <name>veltrano::ProgressWindow</name>
    <message>
        <source>Veltrano -  Working</source>
        <translation>Veltrano -  Working</translation>
    </message>
    <message>
        <source>Conversion progress</source>
        <translation>Conversion progress</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>veltrano::PronunciationDialog</name>
    <message>
        <source>Pronunciation</source>
        <translation>Pronunciation</translation>
    </message>
    <message>
        <source>How the text&apos;s words and abbreviations are to be said. Your rules apply before the program&apos;s own.</source>
        <translation>How the text&apos;s words and abbreviations are to be said. Your rules apply before the program&apos;s own.</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Say as</source>
        <translation>Say as</translation>
    </message>
    <message>
        <source>Whole word</source>
        <translation>Whole word</translation>
    </message>
    <message>
        <source>Regular expression</source>
        <translation>Regular expression</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Remove</translation>
    </message>
    <message>
        <source>&amp;Listen</source>
        <translation>&amp;Listen</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Rule %1 holds a tab or a line break; take it out before saving.</source>
        <translation>Rule %1 holds a tab or a line break; take it out before saving.</translation>
    </message>
    <message>
        <source>Rule %1 cannot be saved: %2.</source>
        <translation>Rule %1 cannot be saved: %2.</translation>
    </message>
    <message>
        <source>Could not save the pronunciation rules to %1: %2</source>
        <translation>Could not save the pronunciation rules to %1: %2</translation>
    </message>
    <message>
        <source>the folder %1 could not be created</source>
        <translation>the folder %1 could not be created</translation>
    </message>
</context>
<context>
    <name>veltrano::RecentFiles</name>
    <message>
        <source>Recent files</source>
        <translation>Recent files</translation>
    </message>
    <message>
        <source>The documents opened last</source>
        <translation>The documents opened last</translation>
    </message>
    <message>
        <source>No recent files</source>
        <translation>No recent files</translation>
    </message>
    <message>
        <source>%1 %2 (in %3)</source>
        <comment>number, file name, folder</comment>
        <translation>%1 %2 (in %3)</translation>
    </message>
    <message>
        <source>The file %1 no longer exists: it was moved or deleted. It has been taken off the recent files list.</source>
        <translation>The file %1 no longer exists: it was moved or deleted. It has been taken off the recent files list.</translation>
    </message>
</context>
<context>
    <name>veltrano::VoicePicker</name>
    <message>
        <source>Choose the speech engine here</source>
        <translation>Choose the speech engine here</translation>
    </message>
    <message>
        <source>No voice is installed. To install the eSpeak NG voices, open a terminal and type “sudo apt-get install espeak-ng-data”, then start the program again.</source>
        <translation>No voice is installed. To install the eSpeak NG voices, open a terminal and type “sudo apt-get install espeak-ng-data”, then start the program again.</translation>
    </message>
</context>
</TS>
