<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>VeltranoConvert</name>
    <message>
        <source>A read-along book (--format epub) is made in one run, without --part or --finish.</source>
        <translation>Un libro de lectura acompañada (--format epub) se hace en una sola ejecución, sin --part ni --finish.</translation>
    </message>
    <message>
        <source>Make every file again, even those an earlier run left whole and unchanged.</source>
        <translation>Vuelve a hacer todos los ficheros, incluso los que una conversión anterior dejó enteros y sin cambios.</translation>
    </message>
    <message>
        <source>Kilobits per second of an M4B book, 16 to 320 (default 48).</source>
        <translation>Kilobits por segundo de un libro M4B, de 16 a 320 (por defecto 48).</translation>
    </message>
    <message>
        <source>Leave the volume as the voice gives it (by default every file is brought to -19 LUFS, with ReplayGain or R128 tags).</source>
        <translation>Deja el volumen como lo da la voz (por defecto cada fichero se lleva a -19 LUFS, con etiquetas ReplayGain o R128).</translation>
    </message>
    <message>
        <source>Numbered files start without the spoken &quot;Name. N.&quot;.</source>
        <translation>Los archivos numerados empiezan sin el &quot;Nombre. N.&quot; hablado.</translation>
    </message>
    <message>
        <source>--bitrate takes a whole number of kilobits per second from 16 to 320, not &quot;%1&quot;.</source>
        <translation>--bitrate admite un número entero de kilobits por segundo de 16 a 320, no &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Write WAV files instead of MP3.</source>
        <translation>Escribe ficheros WAV en lugar de MP3.</translation>
    </message>
    <message>
        <source>One file for the whole text, without numbers.</source>
        <translation>Un solo fichero para todo el texto, sin números.</translation>
    </message>
    <message>
        <source>&quot;chapters&quot;: every chapter of the book starts a new file (a long chapter is still cut into pieces of about 10,000 characters; --single wins over this).</source>
        <translation>«chapters»: cada capítulo del libro empieza un fichero nuevo (un capítulo largo se sigue cortando en trozos de unos 10.000 caracteres; --single tiene preferencia).</translation>
    </message>
    <message>
        <source>Subtitles beside every audio file, of the same name: any of srt, vtt (WebVTT) and lrc (lyrics, with a time per word for eSpeak NG voices), comma-separated. One cue per sentence, timed where the voice says it, showing the text as written.</source>
        <translation>Subtítulos junto a cada archivo de audio, con el mismo nombre: srt, vtt (WebVTT) o lrc (letras, con el tiempo de cada palabra para las voces de eSpeak NG), separados por comas. Una línea por frase, en el momento en que la voz la dice, con el texto tal como está escrito.</translation>
    </message>
    <message>
        <source>--subtitles takes srt, vtt or lrc, comma-separated, not &quot;%1&quot;.</source>
        <translation>--subtitles admite srt, vtt o lrc, separados por comas, no &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>--split takes &quot;chapters&quot;, not &quot;%1&quot;.</source>
        <translation>--split sólo admite &quot;chapters&quot;, no &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Folder in which the output folder is made (default: the file&apos;s folder; the current folder for standard input).</source>
        <translation>Carpeta donde se crea la carpeta de salida (por omisión: la carpeta del fichero; la carpeta actual para la entrada estándar).</translation>
    </message>
    <message>
        <source>Speed from -10 to 10 (0 is normal).</source>
        <translation>Velocidad de -10 a 10 (0 es la normal).</translation>
    </message>
    <message>
        <source>Silence added between two sentences of a paragraph, in milliseconds (0 to 10000; 0 adds none).</source>
        <translation>Silencio añadido entre dos frases de un párrafo, en milisegundos (de 0 a 10000; 0 no añade nada).</translation>
    </message>
    <message>
        <source>Silence added where a line break parts two sentences, in milliseconds.</source>
        <translation>Silencio añadido donde un salto de línea separa dos frases, en milisegundos.</translation>
    </message>
    <message>
        <source>Silence added before a chapter, in milliseconds (a heading starts one in a text without chapters).</source>
        <translation>Silencio añadido antes de un capítulo, en milisegundos (en un texto sin capítulos, un título empieza uno).</translation>
    </message>
    <message>
        <source>Silence added after a heading (a line of up to 80 characters that does not end with . ! ? : ; or , and is followed by text), in milliseconds. Without these options, the pauses chosen last in the window are used.</source>
        <translation>Silencio añadido después de un título (una línea de hasta 80 caracteres que no acaba en . ! ? : ; o , y va seguida de texto), en milisegundos. Sin estas opciones, se usan las pausas elegidas por última vez en la ventana.</translation>
    </message>
    <message>
        <source>--%1 takes a whole number of milliseconds from 0 to 10000, not &quot;%2&quot;.</source>
        <translation>--%1 admite un número entero de milisegundos de 0 a 10000, no &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>List the voices (id, language, description; tab-separated) and exit.</source>
        <translation>Lista las voces (identificador, idioma, descripción; separados por tabuladores) y sale.</translation>
    </message>
    <message>
        <source>Speak nothing; print one line per output file: its path, the offset of its first character in the cleaned text and its length in characters (tab-separated).</source>
        <translation>No habla; escribe una línea por fichero de salida: la ruta, la posición de su primer carácter en el texto limpio y su longitud en caracteres (separados por tabuladores).</translation>
    </message>
    <message>
        <source>--rate takes a whole number from -10 to 10, not &quot;%1&quot;.</source>
        <translation>--rate necesita un número entero de -10 a 10, no &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>no input file given (see --help).</source>
        <translation>no se ha indicado ningún fichero de entrada (vea --help).</translation>
    </message>
    <message>
        <source>Cannot open file %1</source>
        <translation>No se puede abrir el fichero %1</translation>
    </message>
    <message>
        <source>Cannot open file -</source>
        <translation>No se puede abrir el fichero -</translation>
    </message>
    <message>
        <source>no voice &quot;%1&quot; (see --list-voices).</source>
        <translation>no hay ninguna voz &quot;%1&quot; (vea --list-voices).</translation>
    </message>
    <message>
        <source>ignoring the stored speed: %1</source>
        <translation>no se tiene en cuenta la velocidad guardada: %1</translation>
    </message>
    <message>
        <source>not enough memory for this text; nothing more was done.</source>
        <translation>no hay memoria suficiente para este texto; no se ha hecho nada más.</translation>
    </message>
    <message>
        <source>cannot write to standard output: %1</source>
        <translation>no se ha podido escribir en la salida estándar: %1</translation>
    </message>
    <message>
        <source>Converts a document (EPUB, ODT, DOCX, HTML, PDF or plain text) to spoken MP3 (or WAV) files of about 10,000 characters each, in a folder named after the book.</source>
        <translation>Convierte un documento (EPUB, ODT, DOCX, HTML, PDF o texto plano) en ficheros MP3 (o WAV) hablados de unos 10.000 caracteres cada uno, en una carpeta con el nombre del libro.</translation>
    </message>
    <message>
        <source>Exit codes:
  0  all files written
  1  usage error (unknown option, bad value, bad name, empty text)
  2  the input could not be read, is damaged or encrypted, is too large or is not text
  3  all files written, but some pieces have no MP3 (their WAV kept)
  4  speech or output error (files finished before it are kept)
</source>
        <translation>Códigos de salida:
  0  todos los ficheros escritos
  1  error de uso (opción desconocida, valor o nombre incorrecto, texto vacío)
  2  no se ha podido leer la entrada, está dañada o cifrada, es demasiado grande o no es texto
  3  todos los ficheros escritos, pero algunos trozos no tienen MP3 (se conserva el WAV)
  4  error de voz o de salida (se conservan los ficheros terminados antes)
</translation>
    </message>
    <message>
        <source>Name of the output folder and files (default: the document&apos;s title, else the file&apos;s name without extension; &quot;sensenom&quot; for standard input).</source>
        <translation>Nombre de la carpeta y de los ficheros de salida (por omisión: el título del documento, o si no el nombre del fichero sin extensión; &quot;sensenom&quot; para la entrada estándar).</translation>
    </message>
    <message>
        <source>When the output folder holds another book&apos;s audio, or files not made for this text under the names to write, move them to the trash and convert (without it the run stops and touches nothing).</source>
        <translation>Si la carpeta de salida contiene el audio de otro libro, o archivos que no se han hecho para este texto con los nombres que se van a escribir, los mueve a la papelera y convierte (sin esta opción, se detiene sin tocar nada).</translation>
    </message>
    <message>
        <source>--notes takes &quot;end&quot; or &quot;skip&quot;, not &quot;%1&quot;.</source>
        <translation>--notes sólo admite &quot;end&quot; o &quot;skip&quot;, no &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>A document&apos;s footnotes and endnotes: &quot;end&quot; reads each at the end of its chapter, introduced by its number (the default); &quot;skip&quot; leaves them out. Their calls are never read inside the text.</source>
        <translation>Las notas al pie y las notas finales de un documento: &quot;end&quot; lee cada una al final de su capítulo, precedida de su número (por omisión); &quot;skip&quot; las omite. Las llamadas a las notas nunca se leen dentro del texto.</translation>
    </message>
    <message>
        <source>Voice, by description or id as --list-voices shows them, or a language code (ca, es, en-gb) for the first voice of that language. Without it, a document that declares its language is read by a voice of that language (the one chosen last in the window when it speaks it).</source>
        <translation>Voz, por la descripción o el identificador que muestra --list-voices, o un código de lengua (ca, es, en-gb) para la primera voz de esa lengua. Sin esta opción, un documento que declara su lengua lo lee una voz de esa lengua (la última elegida en la ventana si la habla).</translation>
    </message>
    <message>
        <source>Pronunciation rules file to apply as well (may be given more than once): one rule a line, match&lt;TAB&gt;replacement[&lt;TAB&gt;options[&lt;TAB&gt;language]]. The rules of $XDG_CONFIG_HOME/veltrano/pronunciation.tsv come first, then these, then the program&apos;s own for the voice&apos;s language.</source>
        <translation>Fichero de reglas de pronunciación que también se aplica (se puede dar más de una vez): una regla por línea, texto&lt;TAB&gt;sustitución[&lt;TAB&gt;opciones[&lt;TAB&gt;lengua]]. Primero van las reglas de $XDG_CONFIG_HOME/veltrano/pronunciation.tsv, después estas y después las del programa para la lengua de la voz.</translation>
    </message>
    <message>
        <source>Leave out the program&apos;s own pronunciation rules (the abbreviations said in full).</source>
        <translation>Deja de lado las reglas de pronunciación del programa (las abreviaturas dichas enteras).</translation>
    </message>
    <message>
        <source>  5  --finish: some pieces of the book are not there yet
With several books, the exit code is the worst of theirs (a stop signal, then 4, 2, 1, 5, 3).
</source>
        <translation>  5  --finish: aún faltan trozos del libro
Con varios libros, el código de salida es el peor de los suyos (una señal de parada, luego 4, 2, 1, 5, 3).
</translation>
    </message>
    <message>
        <source>With several books: how many are converted at once (default and most: one per processor this program may use).</source>
        <translation>Con varios libros: cuántos se convierten a la vez (por defecto y como máximo: uno por procesador que este programa puede usar).</translation>
    </message>
    <message>
        <source>Speak and encode only the K-th of N equal slices of the book&apos;s pieces, into the book&apos;s folder, which other runs (on other machines too) may fill at the same time. --finish then completes the book.</source>
        <translation>Dice y codifica sólo la K-ésima de N partes iguales de los trozos del libro, en la carpeta del libro, que otras ejecuciones (también en otras máquinas) pueden llenar a la vez. Después --finish completa el libro.</translation>
    </message>
    <message>
        <source>Speak nothing: once every piece of the book is in its folder (made by --part runs), write what needs the whole book (playlist, track totals, the one file); otherwise name the missing pieces and exit with code 5.</source>
        <translation>No dice nada: cuando todos los trozos del libro están en su carpeta (hechos con --part), escribe lo que necesita el libro entero (lista de reproducción, total de pistas, el fichero único); si no, dice qué trozos faltan y sale con el código 5.</translation>
    </message>
    <message>
        <source>Document to convert (EPUB, ODT, DOCX, HTML, PDF or plain text), or - for standard input (plain text). Several documents are converted each into its own folder.</source>
        <translation>Documento para convertir (EPUB, ODT, DOCX, HTML, PDF o texto plano), o - para la entrada estándar (texto plano). Varios documentos se convierten cada uno en su carpeta.</translation>
    </message>
    <message>
        <source>--jobs takes a whole number from 1 up, not &quot;%1&quot;.</source>
        <translation>--jobs admite un número entero a partir de 1, no &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>--part takes K/N, two whole numbers with 1 &lt;= K &lt;= N, not &quot;%1&quot;.</source>
        <translation>--part admite K/N, dos números enteros con 1 &lt;= K &lt;= N, no &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>--part and --finish are separate runs.</source>
        <translation>--part y --finish son ejecuciones separadas.</translation>
    </message>
    <message>
        <source>%1 takes a single book, not several.</source>
        <translation>%1 admite un solo libro, no varios.</translation>
    </message>
    <message>
        <source>standard input (-) can only be converted alone.</source>
        <translation>la entrada estándar (-) sólo se puede convertir sola.</translation>
    </message>
    <message>
        <source>%1 is given twice; each book is converted once.</source>
        <translation>%1 se ha dado dos veces; cada libro se convierte una sola vez.</translation>
    </message>
    <message>
        <source>cannot create the folder %1.</source>
        <translation>no se ha podido crear la carpeta %1.</translation>
    </message>
    <message>
        <source>the folder %1 holds files not made for this book (%2); nothing was written. Give --replace to move them to the trash and convert.</source>
        <translation>la carpeta %1 contiene archivos que no se han hecho para este libro (%2); no se ha escrito nada. Indique --replace para moverlos a la papelera y convertir.</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 o %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: %2</source>
        <translation>«%1»: %2</translation>
    </message>
    <message>
        <source>The kind of output: %1.</source>
        <translation>El tipo de salida: %1.</translation>
    </message>
    <message>
        <source>Put the book into a library as audiobook servers read it: DIR/Author/Series/Title/ (DIR/Author/Title/ without a series; &quot;Unknown author&quot; when the document names nobody), with metadata.opf, desc.txt, reader.txt and cover.jpg beside the audio. Not with --output-dir.</source>
        <translation>Pone el libro en una biblioteca tal como la leen los servidores de audiolibros: DIR/Autor/Serie/Título/ (DIR/Autor/Título/ sin serie; &quot;Unknown author&quot; cuando el documento no dice quién lo escribió), con metadata.opf, desc.txt, reader.txt y cover.jpg junto al audio. No con --output-dir.</translation>
    </message>
    <message>
        <source>Watch the folder INBOX and convert each book that appears there, once it has stopped growing, into the --library (which it needs), --jobs at a time; a book converted goes to INBOX/done/, one that failed to INBOX/failed/, each with its log beside it. Runs until a stop signal, which ends it after the current pieces.</source>
        <translation>Vigila la carpeta INBOX y convierte en la --library (que hay que indicar) cada libro que aparezca en ella, una vez ha dejado de crecer, --jobs a la vez; un libro convertido va a INBOX/done/, uno que ha fallado a INBOX/failed/, cada uno con su registro al lado. Sigue hasta que recibe una señal de parada, que lo termina tras los trozos en curso.</translation>
    </message>
    <message>
        <source>--watch takes its books from its folder, not from the command line.</source>
        <translation>--watch toma los libros de su carpeta, no de la línea de órdenes.</translation>
    </message>
    <message>
        <source>--watch needs --library DIR.</source>
        <translation>--watch necesita --library DIR.</translation>
    </message>
    <message>
        <source>--watch takes no --name, --part, --finish or --plan: each book is its own.</source>
        <translation>--watch no admite --name, --part, --finish ni --plan: cada libro es el suyo.</translation>
    </message>
    <message>
        <source>--library and --output-dir both choose where the book goes: give one of them.</source>
        <translation>--library y --output-dir eligen ambos adónde va el libro: indique solo uno.</translation>
    </message>
    <message>
        <source>--library takes a document, not standard input.</source>
        <translation>--library requiere un documento, no la entrada estándar.</translation>
    </message>
    <message>
        <source>--format takes %1, not &quot;%2&quot;.</source>
        <translation>--format admite %1, no &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>cannot watch %1: it is not a folder this user can write in.</source>
        <translation>no se puede vigilar %1: no es una carpeta en la que este usuario pueda escribir.</translation>
    </message>
    <message>
        <source>exit code %1</source>
        <translation>código de salida %1</translation>
    </message>
    <message>
        <source>cannot move %1 to %2.</source>
        <translation>no se ha podido mover %1 a %2.</translation>
    </message>
    <message>
        <source>%1: converted into %2</source>
        <translation>%1: convertido en %2</translation>
    </message>
    <message>
        <source>%1: failed (exit code %2)</source>
        <translation>%1: ha fallado (código de salida %2)</translation>
    </message>
    <message>
        <source>watching %1</source>
        <translation>vigilando %1</translation>
    </message>
    <message>
        <source>List the book&apos;s chapters (number, kind, characters, title; tab-separated) and exit. The kind is what the document marks a chapter as: &quot;chapter&quot;, or front and back matter such as &quot;titlepage&quot;, &quot;copyright-page&quot;, &quot;toc&quot; or &quot;index&quot;.</source>
        <translation>Muestra los capítulos del libro (número, tipo, caracteres, título; separados por tabuladores) y sale. El tipo es lo que el documento dice que es el capítulo: &quot;chapter&quot;, o preliminares y apéndices como &quot;titlepage&quot;, &quot;copyright-page&quot;, &quot;toc&quot; o &quot;index&quot;.</translation>
    </message>
    <message>
        <source>Convert only these chapters, numbered as --list-chapters shows them: numbers and ranges, comma-separated (3-12,15; 5- runs to the last). The text before the first chapter is left out too.</source>
        <translation>Convierte solo estos capítulos, numerados como los muestra --list-chapters: números e intervalos separados por comas (3-12,15; 5- llega hasta el último). El texto anterior al primer capítulo también se omite.</translation>
    </message>
    <message>
        <source>Leave out these chapters (numbers and ranges, as for --chapters).</source>
        <translation>Omite estos capítulos (números e intervalos, como en --chapters).</translation>
    </message>
    <message>
        <source>Leave out what the document marks as front or back matter: cover, title and copyright pages, dedication, acknowledgements, table of contents, index, bibliography, glossary, colophon, notes. A preface, prologue, epilogue or appendix is kept.</source>
        <translation>Omite lo que el documento marca como preliminares o apéndices: cubierta, portada y página de créditos, dedicatoria, agradecimientos, tabla de contenidos, índice, bibliografía, glosario, colofón, notas. Un prefacio, un prólogo, un epílogo o un apéndice se mantienen.</translation>
    </message>
    <message>
        <source>Speak nothing; print the words the voice may say wrongly, most frequent first (word, count, kind, first context; tab-separated): words the language&apos;s dictionary does not know (unknown), acronyms (capitals), words of letters and digits (letters-digits), numerals and symbols said as written. Words a pronunciation rule covers are not listed.</source>
        <translation>No dice nada; muestra las palabras que la voz puede decir mal, primero las más frecuentes (palabra, veces, tipo, primer contexto; separados por tabuladores): palabras que el diccionario de la lengua no conoce (unknown), siglas (capitals), palabras de letras y cifras (letters-digits), números y símbolos dichos tal como se escriben. No aparecen las palabras que cubre una regla de pronunciación.</translation>
    </message>
    <message>
        <source>no dictionary of the language &quot;%1&quot; is installed: words it does not know are not listed.</source>
        <translation>no hay ningún diccionario instalado de la lengua &quot;%1&quot;: no se muestran las palabras que no conoce.</translation>
    </message>
    <message>
        <source>no dialogue voice &quot;%1&quot; (see --list-voices).</source>
        <translation>no hay ninguna voz «%1» para los diálogos (véase --list-voices).</translation>
    </message>
    <message>
        <source>Voice for the characters&apos; words, taken as --voice takes one: a paragraph that opens with a dash (Catalan and Spanish; the narrator&apos;s incises between dashes excepted) and what stands in quotes (« » and “ ” in Catalan and Spanish, “ ” and &quot; &quot; in English). It must be of the main voice&apos;s engine.</source>
        <translation>Voz para las palabras de los personajes, indicada como --voice: un párrafo que empieza con una raya (en catalán y castellano; salvo los incisos del narrador entre rayas) y lo que va entre comillas (« » y “ ” en catalán y castellano, “ ” y &quot; &quot; en inglés). Tiene que ser del mismo motor que la voz principal.</translation>
    </message>
    <message>
        <source>Read the passages a book marks in another language with the main voice too (by default a voice of their language reads them).</source>
        <translation>Lee también con la voz principal los pasajes que un libro marca en otro idioma (por defecto los lee una voz de su idioma).</translation>
    </message>
</context>
</TS>
