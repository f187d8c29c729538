<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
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
        <translation>Uso: veltrano [OPCIÓN] [ARCHIVO]
Lee textos en voz alta y los convierte en archivos de audio WAV o MP3.

Opciones:
  -h, --help     muestra esta ayuda y sale
  -v, --version  muestra la versión del programa y sale
  --             lo que sigue es el archivo, aunque empiece por «-»

Sin ARCHIVO se abre la ventana principal. Un archivo .veltrano se convierte en
archivos MP3 dentro de una carpeta con su nombre, junto al archivo, sin ninguna
pregunta, y el programa termina cuando la conversión ha terminado. Cualquier
otro documento (EPUB, ODT, DOCX, HTML, PDF o texto) se abre en la ventana, como
con el botón Abrir. Si el programa ya está abierto, el archivo pasa a la copia
abierta.

Para convertir sin ventana: veltrano-convert (vea «man veltrano-convert»).
</translation>
    </message>
    <message>
        <source>Veltrano is already running and did not take the file %1: %2</source>
        <translation>Veltrano ya está en marcha y no ha tomado el fichero %1: %2</translation>
    </message>
</context>
<context>
    <name>veltrano::AboutDialog</name>
    <message>
        <source>Veltrano credits</source>
        <translation>Créditos de Veltrano</translation>
    </message>
    <message>
        <source>I am Trovi the Clown :)</source>
        <translation>Soy el Payaso Trovi :)</translation>
    </message>
    <message>
        <source>Veltrano</source>
        <translation>Veltrano</translation>
    </message>
    <message>
        <source>Version 15 - 26/01/2007</source>
        <translation>Versión 15 - 26/01/2007</translation>
    </message>
    <message>
        <source>Victories come not only from the successes achieved but, above all, from the difficulties overcome</source>
        <translation>Las victorias no vienen sólo de los éxitos conseguidos, sino, y sobre todo, de las dificultades superadas</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>veltrano::AccessibleTexts</name>
    <message>
        <source>checked</source>
        <translation>marcado</translation>
    </message>
    <message>
        <source>not checked</source>
        <translation>no marcado</translation>
    </message>
    <message>
        <source>New rule %1 of %2: %3</source>
        <translation>Regla nueva %1 de %2: %3</translation>
    </message>
    <message>
        <source>Throw away the changes to the pronunciation rules?</source>
        <translation>¿Quiere descartar los cambios de las reglas de pronunciación?</translation>
    </message>
    <message>
        <source>%1 suggestions</source>
        <translation>%1 sugerencias</translation>
    </message>
    <message>
        <source>1 suggestion</source>
        <translation>1 sugerencia</translation>
    </message>
</context>
<context>
    <name>veltrano::ChaptersDialog</name>
    <message>
        <source>Chapters</source>
        <translation>Capítulos</translation>
    </message>
    <message>
        <source>Chapter</source>
        <translation>Capítulo</translation>
    </message>
    <message>
        <source>Joined to the one before</source>
        <translation>Unido al anterior</translation>
    </message>
    <message>
        <source>Characters</source>
        <translation>Caracteres</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Duración</translation>
    </message>
    <message>
        <source>Checked chapters are converted; edit a title to change the chapter&apos;s title. A chapter joined to the one before is part of it.</source>
        <translation>Los capítulos marcados se convierten; edite un título para cambiar el título del capítulo. Un capítulo unido al anterior forma parte de él.</translation>
    </message>
    <message>
        <source>%1 of %2 chapters are converted, about %3 of audio. Uncheck a chapter to leave it out; double-click a title to edit it.</source>
        <translation>Se convierten %1 de %2 capítulos, unos %3 de audio. Desmarque un capítulo para dejarlo fuera; haga doble clic en un título para editarlo.</translation>
    </message>
</context>
<context>
    <name>veltrano::DialogueVoiceDialog</name>
    <message>
        <source>Dialogue voice</source>
        <translation>Voz de los diálogos</translation>
    </message>
    <message>
        <source>A second voice for what the characters say, read aloud and in the conversions: a paragraph that opens with a dash in Catalan and Spanish (but for the narrator&apos;s words between dashes), and the words in quotes. It must be of the main voice&apos;s engine.</source>
        <translation>Una segunda voz para lo que dicen los personajes, en la lectura en voz alta y en las conversiones: un párrafo que empieza con una raya en catalán y castellano (salvo las palabras del narrador entre rayas), y las palabras entre comillas. Tiene que ser del mismo motor que la voz principal.</translation>
    </message>
    <message>
        <source>&amp;Voice of the dialogues:</source>
        <translation>&amp;Voz de los diálogos:</translation>
    </message>
    <message>
        <source>None (the main voice reads everything)</source>
        <translation>Ninguna (la voz principal lo lee todo)</translation>
    </message>
</context>
<context>
    <name>veltrano::DocumentOpener</name>
    <message>
        <source>EPUB books (*.epub)</source>
        <translation>Libros EPUB (*.epub)</translation>
    </message>
    <message>
        <source>OpenDocument text documents (*.odt)</source>
        <translation>Documentos de texto de OpenDocument (*.odt)</translation>
    </message>
    <message>
        <source>Word documents (*.docx)</source>
        <translation>Documentos de Word (*.docx)</translation>
    </message>
    <message>
        <source>Web pages (*.html *.htm *.xhtml)</source>
        <translation>Páginas web (*.html *.htm *.xhtml)</translation>
    </message>
    <message>
        <source>PDF documents (*.pdf)</source>
        <translation>Documentos PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Ficheros de texto (*.txt)</translation>
    </message>
    <message>
        <source>Veltrano texts (*.veltrano)</source>
        <translation>Textos de Veltrano (*.veltrano)</translation>
    </message>
    <message>
        <source>All documents (%1)</source>
        <translation>Todos los documentos (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos los ficheros (*)</translation>
    </message>
    <message>
        <source>The file %1 is too large for this computer&apos;s memory. It was not loaded.</source>
        <translation>El fichero %1 es demasiado grande para la memoria de este ordenador. No se ha cargado.</translation>
    </message>
</context>
<context>
    <name>veltrano::MainWindow</name>
    <message>
        <source>Choose the &amp;voice:</source>
        <translation>Escoge el mo&amp;tor de voz:</translation>
    </message>
    <message>
        <source>&amp;Name of the voice files:</source>
        <translation>Nombre de los &amp;ficheros de voz:</translation>
    </message>
    <message>
        <source>Voice</source>
        <translation>Motor de voz</translation>
    </message>
    <message>
        <source>The voice that reads the text and converts it into audio files</source>
        <translation>La voz que lee el texto y lo convierte en ficheros de audio</translation>
    </message>
    <message>
        <source>Reading speed</source>
        <translation>Velocidad de lectura</translation>
    </message>
    <message>
        <source>From -10, the slowest, to 10, the fastest</source>
        <translation>De -10, lo más lento, a 10, lo más rápido</translation>
    </message>
    <message>
        <source>Current speed</source>
        <translation>Velocidad actual</translation>
    </message>
    <message>
        <source>Name of the voice files</source>
        <translation>Nombre de los ficheros de voz</translation>
    </message>
    <message>
        <source>Name of the folder and of the files the conversion makes</source>
        <translation>Nombre de la carpeta y de los ficheros que crea la conversión</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>The text that is read aloud or converted into audio files</source>
        <translation>El texto que se lee o se convierte en ficheros de audio</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>A&amp;brir. Alt B</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Loads a text file into the text box</source>
        <translation>Carga un fichero de texto en el cuadro de texto</translation>
    </message>
    <message>
        <source>&amp;Read</source>
        <comment>button</comment>
        <translation>&amp;Leer. Alt L</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Leer</translation>
    </message>
    <message>
        <source>Reads the text box aloud</source>
        <translation>Lee en voz alta el cuadro de texto</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>&amp;Parar. Alt P</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>Stops the reading</source>
        <translation>Para la lectura</translation>
    </message>
    <message>
        <source>To &amp;WAV</source>
        <translation>A &amp;wav. Alt W</translation>
    </message>
    <message>
        <source>To WAV</source>
        <translation>A wav</translation>
    </message>
    <message>
        <source>Converts the text into WAV files</source>
        <translation>Convierte el texto en ficheros WAV</translation>
    </message>
    <message>
        <source>To &amp;MP3</source>
        <translation>A &amp;MP3. Alt M</translation>
    </message>
    <message>
        <source>To MP3</source>
        <translation>A MP3</translation>
    </message>
    <message>
        <source>Converts the text into MP3 files</source>
        <translation>Convierte el texto en ficheros MP3</translation>
    </message>
    <message>
        <source>To M&amp;4B</source>
        <translation>A M&amp;4B. Alt 4</translation>
    </message>
    <message>
        <source>To M4B</source>
        <translation>A M4B</translation>
    </message>
    <message>
        <source>Converts the text into one M4B audiobook file, with chapters and cover</source>
        <translation>Convierte el texto en un solo archivo de audiolibro M4B, con capítulos y portada</translation>
    </message>
    <message>
        <source>To &amp;EPUB</source>
        <translation>A &amp;EPUB. Alt E</translation>
    </message>
    <message>
        <source>To EPUB</source>
        <translation>A EPUB</translation>
    </message>
    <message>
        <source>Converts the text into an EPUB book that the voice reads sentence by sentence</source>
        <translation>Convierte el texto en un libro EPUB que la voz lee frase a frase</translation>
    </message>
    <message>
        <source>&amp;Credits</source>
        <translation>&amp;Créditos. Alt C</translation>
    </message>
    <message>
        <source>Credits</source>
        <translation>Créditos</translation>
    </message>
    <message>
        <source>Shows the program&apos;s credits</source>
        <translation>Muestra los créditos del programa</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Salir. Alt S</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Leaves the program</source>
        <translation>Sale del programa</translation>
    </message>
    <message>
        <source>&amp;Documents</source>
        <translation>&amp;Documentos</translation>
    </message>
    <message>
        <source>&amp;Recent files</source>
        <translation>Archivos &amp;recientes</translation>
    </message>
    <message>
        <source>Re&amp;ading</source>
        <translation>Lect&amp;ura</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>Le&amp;ngua</translation>
    </message>
    <message>
        <source>Reading &amp;speed</source>
        <translation>&amp;Velocidat de lectura</translation>
    </message>
    <message>
        <source>O&amp;ptions</source>
        <translation>&amp;Opciones</translation>
    </message>
    <message>
        <source>&amp;Subtitles</source>
        <translation>&amp;Subtítulos</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Abrir...</translation>
    </message>
    <message>
        <source>P&amp;auses...</source>
        <translation>P&amp;ausas...</translation>
    </message>
    <message>
        <source>&amp;Pronunciation...</source>
        <translation>&amp;Pronunciación...</translation>
    </message>
    <message>
        <source>Faster</source>
        <translation>Más deprisa</translation>
    </message>
    <message>
        <source>Slower</source>
        <translation>Más lento</translation>
    </message>
    <message>
        <source>Only one single WAV or MP3 file</source>
        <translation>Sólo un único fichero wav o mp3</translation>
    </message>
    <message>
        <source>No spoken header</source>
        <translation>Sin cabecera hablada</translation>
    </message>
    <message>
        <source>One file per chapter</source>
        <translation>Un fichero por capítulo</translation>
    </message>
    <message>
        <source>&amp;Read</source>
        <translation>&amp;Leer</translation>
    </message>
    <message>
        <source>Pa&amp;use</source>
        <translation>Pa&amp;usa</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Parar</translation>
    </message>
    <message>
        <source>&amp;Previous sentence</source>
        <translation>Frase &amp;anterior</translation>
    </message>
    <message>
        <source>&amp;Next sentence</source>
        <translation>Frase &amp;siguiente</translation>
    </message>
    <message>
        <source>Previous p&amp;aragraph</source>
        <translation>Párrafo an&amp;terior</translation>
    </message>
    <message>
        <source>Next paragrap&amp;h</source>
        <translation>Párrafo siguie&amp;nte</translation>
    </message>
    <message>
        <source>&amp;Continue</source>
        <translation>&amp;Continuar</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Abrir la carpeta</translation>
    </message>
    <message>
        <source>Words to &amp;check...</source>
        <translation>Palabras a &amp;revisar...</translation>
    </message>
    <message>
        <source>O&amp;utput...</source>
        <translation>Sa&amp;lida...</translation>
    </message>
    <message>
        <source>Level the volume</source>
        <translation>Nivelar el volumen</translation>
    </message>
    <message>
        <source>Readin&amp;g speed:</source>
        <translation>Veloc&amp;idad de lectura:</translation>
    </message>
    <message>
        <source>&amp;Chapters...</source>
        <translation>&amp;Capítulos...</translation>
    </message>
    <message>
        <source>&amp;Dialogue voice...</source>
        <translation>Voz de los &amp;diálogos...</translation>
    </message>
    <message>
        <source>Read passages in their own language</source>
        <translation>Leer los pasajes en su idioma</translation>
    </message>
</context>
<context>
    <name>veltrano::OutputDialog</name>
    <message>
        <source>No folder is chosen for the files. Choose one in Options, Output...; nothing was written.</source>
        <translation>No hay ninguna carpeta escogida para los ficheros. Escoja una en Opciones, Salida...; no se ha escrito ningún fichero.</translation>
    </message>
    <message>
        <source>The folder %1 does not exist. Choose another one in Options, Output...; nothing was written.</source>
        <translation>La carpeta %1 no existe. Escoja otra en Opciones, Salida...; no se ha escrito ningún fichero.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be written to. Choose another one in Options, Output...; nothing was written.</source>
        <translation>No se puede escribir en la carpeta %1. Escoja otra en Opciones, Salida...; no se ha escrito ningún fichero.</translation>
    </message>
    <message>
        <source>Cannot create the folder %1; nothing was written.</source>
        <translation>No se puede crear la carpeta %1; no se ha escrito ningún fichero.</translation>
    </message>
    <message>
        <source>The folder %1 holds files not made for this book (%2); nothing was written.</source>
        <translation>La carpeta %1 contiene ficheros que no se hicieron para este libro (%2); no se ha escrito ningún fichero.</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Salida</translation>
    </message>
    <message>
        <source>&amp;Beside the book, in a folder of its name</source>
        <translation>&amp;Junto al libro, en una carpeta de su nombre</translation>
    </message>
    <message>
        <source>In this &amp;folder:</source>
        <translation>En esta &amp;carpeta:</translation>
    </message>
    <message>
        <source>In this &amp;library, as Author/Series/Title with the book&apos;s details:</source>
        <translation>En esta &amp;biblioteca, como Autor/Serie/Título con los datos del libro:</translation>
    </message>
    <message>
        <source>C&amp;hoose...</source>
        <translation>&amp;Escoger...</translation>
    </message>
    <message>
        <source>Ch&amp;oose...</source>
        <translation>Esc&amp;oger...</translation>
    </message>
    <message>
        <source>Folder for the files</source>
        <translation>Carpeta para los ficheros</translation>
    </message>
    <message>
        <source>Library folder</source>
        <translation>Carpeta de la biblioteca</translation>
    </message>
    <message>
        <source>Choose the folder for the files</source>
        <translation>Escoja la carpeta para los ficheros</translation>
    </message>
    <message>
        <source>Choose the library folder</source>
        <translation>Escoja la carpeta de la biblioteca</translation>
    </message>
    <message>
        <source>Where the files go</source>
        <translation>Dónde van los ficheros</translation>
    </message>
    <message>
        <source>The format&apos;s own (M4B %1, Opus %2 kbps)</source>
        <translation>La del formato (M4B %1, Opus %2 kbps)</translation>
    </message>
    <message>
        <source>Bi&amp;trate of M4B and Opus:</source>
        <translation>&amp;Tasa de bits de M4B y Opus:</translation>
    </message>
</context>
<context>
    <name>veltrano::PausesDialog</name>
    <message>
        <source>Pauses</source>
        <translation>Pausas</translation>
    </message>
    <message>
        <source>Silence added before each sentence, in milliseconds, by what parts it from the one before, on top of the voice&apos;s own pause after every sentence. 0 adds none.</source>
        <translation>Silencio añadido antes de cada frase, en milisegundos, según lo que la separa de la anterior, además de la pausa propia de la voz después de cada frase. 0 no añade nada.</translation>
    </message>
    <message>
        <source>Between &amp;sentences of a paragraph:</source>
        <translation>Entre &amp;frases de un párrafo:</translation>
    </message>
    <message>
        <source>Between &amp;paragraphs:</source>
        <translation>Entre &amp;párrafos:</translation>
    </message>
    <message>
        <source>Before a &amp;chapter:</source>
        <translation>Antes de un &amp;capítulo:</translation>
    </message>
    <message>
        <source>After a &amp;heading:</source>
        <translation>Después de un &amp;título:</translation>
    </message>
</context>
<context>
    <name>veltrano::ProgressWindow</name>
    <message>
        <source>Veltrano -  Working</source>
        <translation>Veltrano -  Trabajando</translation>
    </message>
    <message>
        <source>Conversion progress</source>
        <translation>Progreso de la conversión</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>&amp;Open folder</source>
        <translation>&amp;Abrir la carpeta</translation>
    </message>
    <message>
        <source>The files are in %1</source>
        <translation>Los ficheros están en %1</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>veltrano::PronunciationDialog</name>
    <message>
        <source>Pronunciation</source>
        <translation>Pronunciación</translation>
    </message>
    <message>
        <source>How the text&apos;s words and abbreviations are to be said. Your rules apply before the program&apos;s own.</source>
        <translation>Cómo se tienen que decir las palabras y abreviaturas del texto. Tus reglas se aplican antes que las del programa.</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>Say as</source>
        <translation>Se dice</translation>
    </message>
    <message>
        <source>Whole word</source>
        <translation>Palabra entera</translation>
    </message>
    <message>
        <source>Regular expression</source>
        <translation>Expresión regular</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Lengua</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Añadir</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Borrar</translation>
    </message>
    <message>
        <source>&amp;Listen</source>
        <translation>E&amp;scuchar</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Todas</translation>
    </message>
    <message>
        <source>Rule %1 holds a tab or a line break; take it out before saving.</source>
        <translation>La regla %1 tiene un tabulador o un salto de línea; quítalo antes de guardar.</translation>
    </message>
    <message>
        <source>Rule %1 cannot be saved: %2.</source>
        <translation>La regla %1 no se puede guardar: %2.</translation>
    </message>
    <message>
        <source>Could not save the pronunciation rules to %1: %2</source>
        <translation>No se han podido guardar las reglas de pronunciación en %1: %2</translation>
    </message>
    <message>
        <source>the folder %1 could not be created</source>
        <translation>no se ha podido crear la carpeta %1</translation>
    </message>
</context>
<context>
    <name>veltrano::RecentFiles</name>
    <message>
        <source>Recent files</source>
        <translation>Archivos recientes</translation>
    </message>
    <message>
        <source>The documents opened last</source>
        <translation>Los últimos documentos abiertos</translation>
    </message>
    <message>
        <source>No recent files</source>
        <translation>Ningún archivo reciente</translation>
    </message>
    <message>
        <source>%1 %2 (in %3)</source>
        <comment>number, file name, folder</comment>
        <translation>%1 %2 (en %3)</translation>
    </message>
    <message>
        <source>The file %1 no longer exists: it was moved or deleted. It has been taken off the recent files list.</source>
        <translation>El archivo %1 ya no existe: se ha movido o borrado. Se ha quitado de la lista de archivos recientes.</translation>
    </message>
</context>
<context>
    <name>veltrano::VoicePicker</name>
    <message>
        <source>Choose the speech engine here</source>
        <translation>Aquí se elige el motor de voz</translation>
    </message>
    <message>
        <source>No voice is installed. To install the eSpeak NG voices, open a terminal and type “sudo apt-get install espeak-ng-data”, then start the program again.</source>
        <translation>No hay ninguna voz instalada. Para instalar las voces de eSpeak NG, abra un terminal y escriba «sudo apt-get install espeak-ng-data»; después vuelva a abrir el programa.</translation>
    </message>
</context>
<context>
    <name>veltrano::WordsToCheckDialog</name>
    <message>
        <source>Words to check</source>
        <translation>Palabras a revisar</translation>
    </message>
    <message>
        <source>Word</source>
        <translation>Palabra</translation>
    </message>
    <message>
        <source>Times</source>
        <translation>Veces</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>First context</source>
        <translation>Primer contexto</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>desconocida</translation>
    </message>
    <message>
        <source>acronym</source>
        <translation>sigla</translation>
    </message>
    <message>
        <source>letters and digits</source>
        <translation>letras y cifras</translation>
    </message>
    <message>
        <source>numeral</source>
        <translation>número</translation>
    </message>
    <message>
        <source>symbol</source>
        <translation>símbolo</translation>
    </message>
    <message>
        <source>There is no word the voice is likely to say wrongly.</source>
        <translation>No hay ninguna palabra que la voz pueda decir mal.</translation>
    </message>
    <message>
        <source>Words the voice may say wrongly: %1. Listen to them and, where needed, give them a pronunciation rule.</source>
        <translation>Palabras que la voz puede decir mal: %1. Escúchalas y, si hace falta, dales una regla de pronunciación.</translation>
    </message>
    <message>
        <source>There is no dictionary of the language “%1”: the words it does not know are not shown.</source>
        <translation>No hay ningún diccionario de la lengua «%1»: no se muestran las palabras que no conoce.</translation>
    </message>
    <message>
        <source>&amp;Listen</source>
        <translation>&amp;Escuchar</translation>
    </message>
    <message>
        <source>Pronunciation &amp;rule...</source>
        <translation>&amp;Regla de pronunciación...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Cerrar</translation>
    </message>
</context>
</TS>
