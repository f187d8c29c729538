<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>AacPiece</name>
    <message>
        <source>Cannot encode %1 to AAC: %2</source>
        <translation>No se ha podido codificar %1 en AAC: %2</translation>
    </message>
    <message>
        <source>%1 is not a WAV file.</source>
        <translation>%1 no es un archivo WAV.</translation>
    </message>
    <message>
        <source>%1 holds no 16-bit mono sound.</source>
        <translation>%1 no contiene sonido mono de 16 bits.</translation>
    </message>
    <message>
        <source>%1 is damaged.</source>
        <translation>%1 está dañado.</translation>
    </message>
</context>
<context>
    <name>AudioFormat</name>
    <message>
        <source>a read-along book NAME/NAME.epub, its text with one MP3 file per chapter that a reading system plays sentence by sentence, marking the sentence it reads</source>
        <translation>un libro de lectura acompañada NOMBRE/NOMBRE.epub, su texto con un archivo MP3 por capítulo que un lector reproduce frase por frase, marcando la frase que lee</translation>
    </message>
    <message>
        <source>one AAC audiobook file NAME/NAME.m4b for the whole book, with its chapters and cover</source>
        <translation>un solo archivo de audiolibro AAC NOMBRE/NOMBRE.m4b para todo el libro, con sus capítulos y portada</translation>
    </message>
    <message>
        <source>numbered MP3 files (the default)</source>
        <translation>archivos MP3 numerados (por defecto)</translation>
    </message>
    <message>
        <source>one Ogg Opus file NAME/NAME.opus for the whole book, with its chapters and cover</source>
        <translation>un solo archivo Ogg Opus NOMBRE/NOMBRE.opus para todo el libro, con sus capítulos y portada</translation>
    </message>
    <message>
        <source>numbered WAV files</source>
        <translation>archivos WAV numerados</translation>
    </message>
</context>
<context>
    <name>AudioTags</name>
    <message>
        <source>Could not write the tags of the file %1.</source>
        <translation>No se han podido escribir las etiquetas del fichero %1.</translation>
    </message>
    <message>
        <source>Voice: %1. Speed: %2.</source>
        <translation>Voz: %1. Velocidad: %2.</translation>
    </message>
</context>
<context>
    <name>BookFormat</name>
    <message>
        <source>Cannot create the file %1: %2</source>
        <translation>No se ha podido crear el fichero %1: %2</translation>
    </message>
    <message>
        <source>The disk is full: the audiobook %1 could not be written. Free some space and convert again; the spoken pieces are kept.</source>
        <translation>El disco está lleno: no se ha podido escribir el audiolibro %1. Libere espacio y vuelva a convertir; las piezas dichas se conservan.</translation>
    </message>
</context>
<context>
    <name>ChapterSelection</name>
    <message>
        <source>%1 takes chapter numbers from 1 and ranges such as 3-12 or 5-, comma-separated; &quot;%2&quot; is not one.</source>
        <translation>%1 admite números de capítulo a partir del 1 e intervalos como 3-12 o 5-, separados por comas; «%2» no lo es.</translation>
    </message>
    <message>
        <source>%1 needs a list of chapters, such as 3-12,15.</source>
        <translation>%1 necesita una lista de capítulos, como 3-12,15.</translation>
    </message>
    <message>
        <source>%1: the range &quot;%2&quot; runs backwards; write the lower number first.</source>
        <translation>%1: el intervalo «%2» va al revés; escriba primero el número más bajo.</translation>
    </message>
    <message>
        <source>This text has no chapters to choose from.</source>
        <translation>Este texto no tiene capítulos entre los que elegir.</translation>
    </message>
    <message>
        <source>There is no chapter %1: the book has one chapter.</source>
        <translation>No hay capítulo %1: el libro tiene un solo capítulo.</translation>
    </message>
    <message>
        <source>There is no chapter %1: the book has %2 chapters.</source>
        <translation>No hay capítulo %1: el libro tiene %2 capítulos.</translation>
    </message>
    <message>
        <source>The chapters chosen leave nothing to convert.</source>
        <translation>Los capítulos elegidos no dejan nada que convertir.</translation>
    </message>
</context>
<context>
    <name>ConversionDriver</name>
    <message>
        <source>Give the voice files a name before converting. No file has been written.</source>
        <translation>Escriba un nombre para los ficheros de voz antes de convertir. No se ha escrito ningún fichero.</translation>
    </message>
    <message>
        <source>The name of the voice files cannot contain control characters (line feeds, tabs...). No file has been written.</source>
        <translation>El nombre de los ficheros de voz no puede contener caracteres de control (saltos de línea, tabuladores...). No se ha escrito ningún fichero.</translation>
    </message>
    <message>
        <source>The name “%1” cannot be used for the voice files: it may not contain “/” nor be “.” or “..”. No file has been written.</source>
        <translation>El nombre «%1» no sirve para los ficheros de voz: no puede contener «/» ni ser «.» o «..». No se ha escrito ningún fichero.</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; is too long: the file or folder &quot;%2&quot; would pass the %3 bytes this disk allows. Choose a shorter name. No file has been written.</source>
        <translation>El nombre «%1» es demasiado largo: el fichero o la carpeta «%2» pasaría de los %3 bytes que admite este disco. Elige un nombre más corto. No se ha escrito ningún fichero.</translation>
    </message>
    <message>
        <source>The path &quot;%1&quot; is too long: it would pass the %2 bytes the system allows. Choose a shorter name or another folder. No file has been written.</source>
        <translation>La ruta «%1» es demasiado larga: pasaría de los %2 bytes que admite el sistema. Elige un nombre más corto u otra carpeta. No se ha escrito ningún fichero.</translation>
    </message>
    <message>
        <source>Cannot delete the playlist %1.</source>
        <translation>No se ha podido borrar la lista de reproducción %1.</translation>
    </message>
    <message>
        <source>A conversion is already running.</source>
        <translation>Ya hay una conversión en marcha.</translation>
    </message>
    <message>
        <source>%1; the WAV was not kept because a %2 is already there</source>
        <translation>%1; el WAV no se ha guardado porque ya hay un %2</translation>
    </message>
    <message numerus="yes">
        <source>%n piece(s) of the book are not in the folder %1 yet (or were made from another text, voice or install): %2</source>
        <translation>
            <numerusform>Falta %n trozo del libro en la carpeta %1 (o se hizo de otro texto, voz o instalación): %2</numerusform>
            <numerusform>Faltan %n trozos del libro en la carpeta %1 (o se hicieron de otro texto, voz o instalación): %2</numerusform>
        </translation>
    </message>
    <message>
        <source>The dialogue voice &quot;%1&quot; is not installed.</source>
        <translation>La voz de los diálogos «%1» no está instalada.</translation>
    </message>
    <message>
        <source>No voice is installed for the book&apos;s passages in %1: the book&apos;s voice reads them.</source>
        <translation>No hay ninguna voz instalada para los pasajes del libro en %1: los lee la voz del libro.</translation>
    </message>
</context>
<context>
    <name>ConversionReport</name>
    <message>
        <source>The text is empty: nothing to convert.</source>
        <translation>El texto está vacío: no hay nada que convertir.</translation>
    </message>
    <message>
        <source>the text is empty: nothing to convert.</source>
        <translation>el texto está vacío: no hay nada que convertir.</translation>
    </message>
    <message>
        <source>The file %1 is not text: it holds NUL characters or is almost all control characters. Nothing was converted.</source>
        <translation>El fichero %1 no es un texto: tiene caracteres nulos o es casi todo caracteres de control. No se ha convertido nada.</translation>
    </message>
    <message>
        <source>%1 is not a text file (it holds NUL bytes or is mostly control characters); nothing was converted.</source>
        <translation>%1 no es un fichero de texto (tiene bytes nulos o es casi todo caracteres de control); no se ha convertido nada.</translation>
    </message>
    <message>
        <source>The file %1 does not look like text: it holds NUL characters or is almost all control characters. Loaded, it would be read as noise.

Load it anyway?</source>
        <translation>El fichero %1 no parece un texto: tiene caracteres nulos o es casi todo caracteres de control. Si lo cargas, se leerá como ruido.

¿Quieres cargarlo igualmente?</translation>
    </message>
    <message>
        <source>it is not a text (it holds NUL characters or is mostly control characters)</source>
        <translation>no es un texto (tiene caracteres nulos o es casi todo caracteres de control)</translation>
    </message>
    <message>
        <source>The document is in “%1”, but no installed voice speaks that language: %2 reads it.</source>
        <translation>El documento está en «%1», pero no hay ninguna voz instalada de esa lengua: lo lee %2.</translation>
    </message>
    <message>
        <source>the book is in &quot;%1&quot;, but no installed voice speaks it; reading with %2.</source>
        <translation>el libro está en &quot;%1&quot;, pero ninguna voz instalada habla esa lengua; se lee con %2.</translation>
    </message>
    <message>
        <source>The document is in “%1”: the voice %2 reads it.</source>
        <translation>El documento está en «%1»: lo lee la voz %2.</translation>
    </message>
    <message>
        <source>The folder %1 holds the audiobook of “%2”. Replace it?

Its files will go to the trash.</source>
        <translation>La carpeta %1 contiene el audiolibro de «%2». ¿Quieres sustituirlo?

Sus archivos irán a la papelera.</translation>
    </message>
    <message>
        <source>The folder %1 holds files that are not of this text (%2). Replace them?

They will go to the trash.</source>
        <translation>La carpeta %1 tiene archivos que no son de este texto (%2). ¿Quieres sustituirlos?

Irán a la papelera.</translation>
    </message>
    <message>
        <source>the folder %1 is another text&apos;s audiobook; nothing was written.</source>
        <translation>la carpeta %1 es el audiolibro de otro texto; no se ha escrito nada.</translation>
    </message>
    <message>
        <source>the folder %1 holds files not made for this text (%2); nothing was written.</source>
        <translation>la carpeta %1 tiene archivos que no se han hecho para este texto (%2); no se ha escrito nada.</translation>
    </message>
    <message>
        <source>the folder %1 holds the audiobook of &quot;%2&quot;; nothing was written.</source>
        <translation>la carpeta %1 contiene el audiolibro de «%2»; no se ha escrito nada.</translation>
    </message>
    <message>
        <source>Choose another --name or --output-dir, or give --replace to move its files to the trash and convert.</source>
        <translation>Elige otro --name u --output-dir, o usa --replace para mover sus archivos a la papelera y convertir.</translation>
    </message>
    <message>
        <source>Conversion cancelled. Files written: %1.
Folder: %2</source>
        <translation>Conversión cancelada. Ficheros escritos: %1.
Carpeta: %2</translation>
    </message>
    <message>
        <source>cancelled; whole files left in %1: %2.</source>
        <translation>cancelado; ficheros enteros que quedan en %1: %2.</translation>
    </message>
    <message>
        <source>File conversion finished. Time taken: %1 seconds</source>
        <translation>Conversión de ficheros acabada. He tardado: %1 segundos</translation>
    </message>
    <message>
        <source>Folder: %1
Files: %2
Total playing time: %3</source>
        <translation>Carpeta: %1
Ficheros: %2
Duración total: %3</translation>
    </message>
    <message>
        <source>%1, part %2/%3: files converted. It took %4 seconds.</source>
        <translation>%1, parte %2/%3: conversión de ficheros terminada. He tardado: %4 segundos</translation>
    </message>
    <message>
        <source>%1: files converted. It took %2 seconds.</source>
        <translation>%1: conversión de ficheros terminada. He tardado: %2 segundos</translation>
    </message>
    <message>
        <source>Files converted. It took %1 seconds.</source>
        <translation>Conversión de ficheros terminada. He tardado: %1 segundos</translation>
    </message>
    <message>
        <source>These files have no MP3 and are kept as WAV:</source>
        <translation>Estos ficheros no tienen MP3 y se conservan en WAV:</translation>
    </message>
    <message numerus="yes">
        <source>%1: converted into %2, %n file(s)</source>
        <translation>
            <numerusform>%1: convertido en %2, %n fichero</numerusform>
            <numerusform>%1: convertido en %2, %n ficheros</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: converted into %2, but some pieces have no MP3</source>
        <translation>%1: convertido en %2, pero hay trozos sin MP3</translation>
    </message>
    <message>
        <source>%1: cancelled</source>
        <translation>%1: cancelado</translation>
    </message>
    <message>
        <source>%1: not converted: %2</source>
        <translation>%1: no se ha convertido: %2</translation>
    </message>
    <message>
        <source>Books of the queue:</source>
        <translation>Libros de la cola:</translation>
    </message>
    <message>
        <source>%1: converted into %2</source>
        <translation>%1: convertido en %2</translation>
    </message>
    <message>
        <source>%1: converted</source>
        <translation>%1: convertido</translation>
    </message>
    <message>
        <source>%1: converted into %2, but some pieces have no MP3 (exit code 3)</source>
        <translation>%1: convertido en %2, pero algunos trozos no tienen MP3 (código de salida 3)</translation>
    </message>
    <message>
        <source>%1: converted, but some pieces have no MP3 (exit code 3)</source>
        <translation>%1: convertido, pero algunos trozos no tienen MP3 (código de salida 3)</translation>
    </message>
    <message>
        <source>%1: not converted (stopped)</source>
        <translation>%1: no convertido (parado)</translation>
    </message>
    <message>
        <source>%1: failed (exit code %2)</source>
        <translation>%1: ha fallado (código de salida %2)</translation>
    </message>
    <message>
        <source>%1 of %2 books not converted in full: %3</source>
        <translation>%1 de %2 libros no se han convertido enteros: %3</translation>
    </message>
    <message>
        <source>piece %1 of %2, %3%</source>
        <translation>trozo %1 de %2, %3%</translation>
    </message>
    <message>
        <source>, about %1:%2 left</source>
        <translation>, quedan unos %1:%2</translation>
    </message>
    <message>
        <source>Converting “%1”</source>
        <translation>Convirtiendo «%1»</translation>
    </message>
    <message>
        <source>Piece %1 of %2</source>
        <translation>Pieza %1 de %2</translation>
    </message>
    <message>
        <source>Last step: assembling the book (piece %1 of %2)</source>
        <translation>Último paso: montando el libro (pieza %1 de %2)</translation>
    </message>
    <message>
        <source>Writing: %1</source>
        <translation>Escribiendo: %1</translation>
    </message>
    <message>
        <source>Waiting: %1</source>
        <translation>En espera: %1</translation>
    </message>
    <message>
        <source>Done:</source>
        <translation>Hechos:</translation>
    </message>
    <message>
        <source>Time: %1</source>
        <translation>Tiempo: %1</translation>
    </message>
    <message>
        <source>, about %1 left</source>
        <translation>, quedan unos %1</translation>
    </message>
    <message>
        <source>%1% done</source>
        <translation>%1% hecho</translation>
    </message>
    <message>
        <source>The conversion is over.</source>
        <translation>La conversión ha terminado.</translation>
    </message>
    <message>
        <source>Cancelling…</source>
        <translation>Cancelando…</translation>
    </message>
</context>
<context>
    <name>DocumentErrors</name>
    <message>
        <source>The document “%1” is damaged or is not a valid %2 file.</source>
        <translation>El documento «%1» está dañado o no es un fichero %2 válido.</translation>
    </message>
    <message>
        <source>The document “%1” is protected by a password or encrypted and cannot be read.</source>
        <translation>El documento «%1» está protegido con contraseña o cifrado y no se puede leer.</translation>
    </message>
    <message>
        <source>The document “%1” has no text to read.</source>
        <translation>El documento «%1» no contiene texto para leer.</translation>
    </message>
    <message>
        <source>The PDF “%1” has no text, only pictures (it may be a scanned document). It must first go through a text recognition (OCR) program.</source>
        <translation>El PDF «%1» no tiene texto, solo imágenes (quizá es un documento escaneado). Hay que pasarlo antes por un programa de reconocimiento de texto (OCR).</translation>
    </message>
    <message>
        <source>The file “%1” is not a document Veltrano can read (EPUB, ODT, DOCX, HTML, PDF or text).</source>
        <translation>El fichero «%1» no es un documento que Veltrano sepa leer (EPUB, ODT, DOCX, HTML, PDF o texto).</translation>
    </message>
    <message>
        <source>The document “%1” is too large: what has to be unpacked, or the text it gives, passes Veltrano&apos;s limits, far above any book. It was not read.</source>
        <translation>El documento «%1» es demasiado grande: lo que hay que desempaquetar o el texto que sale de él pasa de los límites de Veltrano, muy por encima de cualquier libro. No se ha leído.</translation>
    </message>
    <message>
        <source>Reading the document “%1” was interrupted.</source>
        <translation>La lectura del documento «%1» se ha interrumpido.</translation>
    </message>
</context>
<context>
    <name>EpubFormat</name>
    <message>
        <source>The read-along book was not made: %1 has no MP3.</source>
        <translation>No se ha hecho el libro de lectura acompañada: %1 no tiene MP3.</translation>
    </message>
</context>
<context>
    <name>HandOver</name>
    <message>
        <source>The running copy of Veltrano did not answer.</source>
        <translation>La copia de Veltrano en marcha no ha respondido.</translation>
    </message>
    <message>
        <source>No running copy of Veltrano is listening.</source>
        <translation>No hay ninguna copia de Veltrano escuchando.</translation>
    </message>
    <message>
        <source>%1 is a folder, not a file; it was not opened.</source>
        <translation>%1 es una carpeta, no un fichero; no se ha abierto.</translation>
    </message>
    <message>
        <source>%1 is not a regular file (it is a FIFO, a socket or a device); it was not opened.</source>
        <translation>%1 no es un fichero normal (es un FIFO, un socket o un dispositivo); no se ha abierto.</translation>
    </message>
    <message>
        <source>The path “%1” is not valid.</source>
        <translation>La ruta «%1» no es válida.</translation>
    </message>
</context>
<context>
    <name>Library</name>
    <message>
        <source>Cannot write the file %1: %2</source>
        <translation>No se ha podido escribir el archivo %1: %2</translation>
    </message>
    <message>
        <source>The library has no free folder for the book %1 in %2.</source>
        <translation>La biblioteca no tiene ninguna carpeta libre para el libro %1 en %2.</translation>
    </message>
    <message>
        <source>The folder %1 holds files not made for this book (%2).</source>
        <translation>La carpeta %1 contiene archivos que no se han hecho para este libro (%2).</translation>
    </message>
    <message>
        <source>Cannot move %1 to the trash: %2</source>
        <translation>No se ha podido mover %1 a la papelera: %2</translation>
    </message>
</context>
<context>
    <name>M4bWriter</name>
    <message>
        <source>Cannot write the audiobook %1: %2</source>
        <translation>No se ha podido escribir el audiolibro %1: %2</translation>
    </message>
    <message>
        <source>The book has no audio.</source>
        <translation>El libro no tiene sonido.</translation>
    </message>
    <message>
        <source>The pieces of the book were spoken differently: %1.</source>
        <translation>Las piezas del libro se han dicho de maneras distintas: %1.</translation>
    </message>
</context>
<context>
    <name>Mp3Job</name>
    <message>
        <source>cannot read the WAV file: %1</source>
        <translation>no se ha podido leer el fichero WAV: %1</translation>
    </message>
    <message>
        <source>what lame wrote is not an MP3 file</source>
        <translation>lo que ha escrito lame no es un fichero MP3</translation>
    </message>
    <message>
        <source>the lame program was not found</source>
        <translation>no se ha encontrado el programa lame</translation>
    </message>
    <message>
        <source>cannot create the MP3 file: %1</source>
        <translation>no se ha podido crear el fichero MP3: %1</translation>
    </message>
    <message>
        <source>cannot start the lame program: %1</source>
        <translation>no se ha podido iniciar el programa lame: %1</translation>
    </message>
    <message>
        <source>lame stopped before it finished</source>
        <translation>lame se ha detenido antes de acabar</translation>
    </message>
    <message>
        <source>lame ended with exit code %1</source>
        <translation>lame ha terminado con el código %1</translation>
    </message>
    <message>
        <source>lame wrote no MP3 file</source>
        <translation>lame no ha escrito ningún fichero MP3</translation>
    </message>
    <message>
        <source>lame made no progress for %1 seconds and was stopped</source>
        <translation>lame no ha avanzado en %1 segundos y se ha detenido</translation>
    </message>
    <message>
        <source>cannot save the MP3 file: %1</source>
        <translation>no se ha podido guardar el fichero MP3: %1</translation>
    </message>
</context>
<context>
    <name>Notes</name>
    <message>
        <source>Note %1.</source>
        <translation>Nota %1.</translation>
    </message>
</context>
<context>
    <name>OpusFormat</name>
    <message>
        <source>Cannot write the audiobook %1: %2</source>
        <translation>No se ha podido escribir el audiolibro %1: %2</translation>
    </message>
    <message>
        <source>The book has no audio.</source>
        <translation>El libro no tiene sonido.</translation>
    </message>
    <message>
        <source>The pieces of the book were spoken differently: %1.</source>
        <translation>Las piezas del libro se han dicho de maneras distintas: %1.</translation>
    </message>
</context>
<context>
    <name>OutputFolder</name>
    <message>
        <source>Cannot create the folder %1: %2</source>
        <translation>No se ha podido crear la carpeta %1: %2</translation>
    </message>
    <message>
        <source>%1 is not a working folder of this program (a link, a file or another user&apos;s folder has its name). Nothing was written: remove it, or choose another name for the voice files.</source>
        <translation>%1 no es una carpeta de trabajo de este programa (hay un enlace, un archivo o la carpeta de otro usuario con ese nombre). No se ha escrito nada: quítelo o elija otro nombre para los archivos de voz.</translation>
    </message>
    <message>
        <source>The folder %1 holds the audiobook of “%2”. Nothing was written: choose another name for the voice files.</source>
        <translation>La carpeta %1 contiene el audiolibro de «%2». No se ha escrito nada: elige otro nombre para los archivos de voz.</translation>
    </message>
    <message>
        <source>The folder %1 holds the audiobook of another text. Nothing was written: choose another name for the voice files.</source>
        <translation>La carpeta %1 contiene el audiolibro de otro texto. No se ha escrito nada: elige otro nombre para los archivos de voz.</translation>
    </message>
    <message>
        <source>The folder %1 holds files not made for this text (%2). Nothing was written: choose another name for the voice files.</source>
        <translation>La carpeta %1 tiene archivos que no se han hecho para este texto (%2). No se ha escrito nada: elige otro nombre para los archivos de voz.</translation>
    </message>
    <message>
        <source>Another conversion (process %2 on %3) is writing into the folder %1.</source>
        <translation>Otra conversión (el proceso %2 en %3) está escribiendo en la carpeta %1.</translation>
    </message>
    <message>
        <source>Another conversion is writing into the folder %1.</source>
        <translation>Otra conversión está escribiendo en la carpeta %1.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be locked: %2</source>
        <translation>No se puede bloquear la carpeta %1: %2</translation>
    </message>
    <message>
        <source>Could not move %1 to the trash (%2). Nothing else was replaced.</source>
        <translation>No se ha podido mover %1 a la papelera (%2). No se ha sustituido nada más.</translation>
    </message>
</context>
<context>
    <name>PartFile</name>
    <message>
        <source>The disk of the folder %1 is full: about %2 more are needed to go on (%3 free). Free some space there and convert again; the files already made are kept.</source>
        <translation>El disco de la carpeta %1 está lleno: hacen falta unos %2 más para continuar (%3 libres). Libere espacio en ese disco y vuelva a convertir; se conservan los ficheros ya hechos.</translation>
    </message>
</context>
<context>
    <name>PieceSpeaker</name>
    <message>
        <source>Cannot create the file %1: %2</source>
        <translation>No se ha podido crear el fichero %1: %2</translation>
    </message>
</context>
<context>
    <name>Playlist</name>
    <message>
        <source>Could not save the playlist %1: %2</source>
        <translation>No se ha podido guardar la lista de reproducción %1: %2</translation>
    </message>
</context>
<context>
    <name>PronunciationRules</name>
    <message>
        <source>a tab is missing between the text to find and how to say it</source>
        <translation>falta un tabulador entre el texto que se busca y cómo se tiene que decir</translation>
    </message>
    <message>
        <source>there are more than four tab-separated fields</source>
        <translation>hay más de cuatro campos separados por tabuladores</translation>
    </message>
    <message>
        <source>there is no text to find before the tab</source>
        <translation>no hay texto que buscar antes del tabulador</translation>
    </message>
    <message>
        <source>there is no option “%1” (the options are word, regex and case)</source>
        <translation>la opción «%1» no existe (puede haber word, regex y case)</translation>
    </message>
    <message>
        <source>the language “%1” is unknown (it may be ca, es, en or nothing)</source>
        <translation>no se conoce la lengua «%1» (puede haber ca, es, en o nada)</translation>
    </message>
    <message>
        <source>the regular expression is not valid: %1</source>
        <translation>la expresión regular no es válida: %1</translation>
    </message>
    <message>
        <source>the replacement says \%1, but the regular expression has fewer groups</source>
        <translation>la sustitución dice \%1, pero la expresión regular no tiene tantos grupos</translation>
    </message>
    <message>
        <source>%1, line %2: %3; the line is not applied.</source>
        <translation>%1, línea %2: %3; la línea no se aplica.</translation>
    </message>
    <message>
        <source>%1: more lines are not rules and are not applied (%2 in all).</source>
        <translation>%1: hay más líneas que no son reglas y no se aplican (%2 en total).</translation>
    </message>
    <message>
        <source>The pronunciation rules in %1 are not used: the file is larger than %2 MB, more than any list of rules.</source>
        <translation>Las reglas de pronunciación de %1 no se usan: el archivo pasa de %2 MB, más que cualquier lista de reglas.</translation>
    </message>
    <message>
        <source>The pronunciation rules in %1 are not used: the file is not UTF-8 text.</source>
        <translation>Las reglas de pronunciación de %1 no se usan: el archivo no es texto UTF-8.</translation>
    </message>
    <message>
        <source>Cannot read the pronunciation rules in %1: %2</source>
        <translation>No se han podido leer las reglas de pronunciación de %1: %2</translation>
    </message>
    <message>
        <source>The program&apos;s own pronunciation rules were not found.</source>
        <translation>No se han encontrado las reglas de pronunciación que trae el programa.</translation>
    </message>
</context>
<context>
    <name>ReadAlongEpub</name>
    <message>
        <source>Cannot create the file %1: %2</source>
        <translation>No se ha podido crear el fichero %1: %2</translation>
    </message>
    <message>
        <source>Cannot write the book %1: %2</source>
        <translation>No se ha podido escribir el libro %1: %2</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Cannot save the settings file %1</source>
        <translation>No se ha podido guardar el fichero de configuración %1</translation>
    </message>
</context>
<context>
    <name>Subtitles</name>
    <message>
        <source>Cannot create the file %1: %2</source>
        <translation>No se ha podido crear el fichero %1: %2</translation>
    </message>
    <message>
        <source>Cannot write the file %1: %2</source>
        <translation>No se ha podido escribir el fichero %1: %2</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>you have no permission to write there</source>
        <translation>no tienes permiso de escritura</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>el disco está lleno</translation>
    </message>
    <message>
        <source>the disk is read-only</source>
        <translation>el disco es de solo lectura</translation>
    </message>
    <message>
        <source>part of the path is a file, not a folder</source>
        <translation>una parte de la ruta es un fichero, no una carpeta</translation>
    </message>
    <message>
        <source>a file of that name is already there, not a folder</source>
        <translation>ya hay un fichero con este nombre, no una carpeta</translation>
    </message>
    <message>
        <source>a folder of that name is there</source>
        <translation>hay una carpeta con este nombre</translation>
    </message>
    <message>
        <source>the folder it was to be made in does not exist</source>
        <translation>la carpeta donde se tenía que crear no existe</translation>
    </message>
    <message>
        <source>the name is too long</source>
        <translation>el nombre es demasiado largo</translation>
    </message>
    <message>
        <source>disk read or write error</source>
        <translation>error de lectura o escritura en el disco</translation>
    </message>
</context>
<context>
    <name>TextFile</name>
    <message>
        <source>%1 is a folder, not a file; it was not opened.</source>
        <translation>%1 es una carpeta, no un fichero; no se ha abierto.</translation>
    </message>
    <message>
        <source>%1 is not a regular file (it is a FIFO, a socket or a device); it was not opened.</source>
        <translation>%1 no es un fichero normal (es un FIFO, un socket o un dispositivo); no se ha abierto.</translation>
    </message>
    <message>
        <source>The text %1 is too large: over %2 MB, more than can be converted at once with this computer&apos;s memory.</source>
        <translation>El texto %1 es demasiado grande: pasa de %2 MB, más de lo que se puede convertir de una vez con la memoria de este ordenador.</translation>
    </message>
</context>
<context>
    <name>WavFormat</name>
    <message>
        <source>Cannot save the file %1: %2</source>
        <translation>No se ha podido guardar el fichero %1: %2</translation>
    </message>
</context>
<context>
    <name>WholeBook</name>
    <message>
        <source>A piece of the book is missing: %1.</source>
        <translation>Falta una pieza del libro: %1.</translation>
    </message>
    <message>
        <source>Cannot create the file %1: %2</source>
        <translation>No se ha podido crear el fichero %1: %2</translation>
    </message>
</context>
<context>
    <name>veltrano::EspeakEngine</name>
    <message>
        <source>The speech engine (eSpeak NG) cannot be started: %1</source>
        <translation>No se puede poner en marcha el motor de voz (eSpeak NG): %1</translation>
    </message>
    <message>
        <source>The speech engine (eSpeak NG) has no voices installed.</source>
        <translation>El motor de voz (eSpeak NG) no tiene ninguna voz instalada.</translation>
    </message>
</context>
<context>
    <name>veltrano::FestivalEngine</name>
    <message>
        <source>The Catalan voice (Festival) cannot be started: %1</source>
        <translation>No se puede iniciar la voz catalana (Festival): %1</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) stopped unexpectedly (%1).</source>
        <translation>La voz catalana (Festival) se ha detenido inesperadamente (%1).</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) did not respond for %1 seconds and has been stopped.</source>
        <translation>La voz catalana (Festival) no ha respondido durante %1 segundos y se ha detenido.</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) could not speak the text: %1</source>
        <translation>La voz catalana (Festival) no ha podido decir el texto: %1</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) did not start in time.</source>
        <translation>La voz catalana (Festival) no se ha iniciado a tiempo.</translation>
    </message>
</context>
<context>
    <name>veltrano::PulseOutput</name>
    <message>
        <source>Cannot read aloud: the sound server (PulseAudio) cannot be reached (%1).</source>
        <translation>No se puede leer en voz alta: no se llega al servidor de sonido (PulseAudio) (%1).</translation>
    </message>
</context>
<context>
    <name>veltrano::ReadAloud</name>
    <message>
        <source>Unknown voice &quot;%1&quot;.</source>
        <translation>Voz desconocida: &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>veltrano::SpeakToFileJob</name>
    <message>
        <source>Cancelled.</source>
        <translation>Se ha cancelado.</translation>
    </message>
    <message>
        <source>Unknown voice &quot;%1&quot;.</source>
        <translation>Voz desconocida: &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>veltrano::WavFileSink</name>
    <message>
        <source>Cannot create the sound file &quot;%1&quot;: %2</source>
        <translation>No se puede crear el fichero de sonido &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Cannot write the sound file &quot;%1&quot;: voices with different sample rates cannot speak into one file.</source>
        <translation>No se puede escribir el fichero de sonido &quot;%1&quot;: voces con frecuencias de muestreo distintas no pueden hablar en un mismo fichero.</translation>
    </message>
</context>
</TS>
