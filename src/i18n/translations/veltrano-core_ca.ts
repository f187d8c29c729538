<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ca" sourcelanguage="en">
<context>
    <name>AacPiece</name>
    <message>
        <source>Cannot encode %1 to AAC: %2</source>
        <translation>No s&apos;ha pogut codificar %1 en AAC: %2</translation>
    </message>
    <message>
        <source>%1 is not a WAV file.</source>
        <translation>%1 no és un fitxer WAV.</translation>
    </message>
    <message>
        <source>%1 holds no 16-bit mono sound.</source>
        <translation>%1 no conté so mono de 16 bits.</translation>
    </message>
    <message>
        <source>%1 is damaged.</source>
        <translation>%1 està malmès.</translation>
    </message>
</context>
<context>
    <name>AudioFormat</name>
    <message>
        <source>a read-along book NAME/NAME.epub, its text with one MP3 file per chapter that a reading system plays sentence by sentence, marking the sentence it reads</source>
        <translation>un llibre de lectura acompanyada NOM/NOM.epub, el text amb un fitxer MP3 per capítol que un lector reprodueix frase per frase, marcant la frase que llegeix</translation>
    </message>
    <message>
        <source>one AAC audiobook file NAME/NAME.m4b for the whole book, with its chapters and cover</source>
        <translation>un sol fitxer d&apos;audiollibre AAC NOM/NOM.m4b per a tot el llibre, amb els capítols i la portada</translation>
    </message>
    <message>
        <source>numbered MP3 files (the default)</source>
        <translation>fitxers MP3 numerats (per defecte)</translation>
    </message>
    <message>
        <source>one Ogg Opus file NAME/NAME.opus for the whole book, with its chapters and cover</source>
        <translation>un sol fitxer Ogg Opus NOM/NOM.opus per a tot el llibre, amb els capítols i la portada</translation>
    </message>
    <message>
        <source>numbered WAV files</source>
        <translation>fitxers WAV numerats</translation>
    </message>
</context>
<context>
    <name>AudioTags</name>
    <message>
        <source>Could not write the tags of the file %1.</source>
        <translation>No s&apos;han pogut escriure les etiquetes del fitxer %1.</translation>
    </message>
    <message>
        <source>Voice: %1. Speed: %2.</source>
        <translation>Veu: %1. Velocitat: %2.</translation>
    </message>
</context>
<context>
    <name>BookFormat</name>
    <message>
        <source>Cannot create the file %1: %2</source>
        <translation>No s&apos;ha pogut crear el fitxer %1: %2</translation>
    </message>
    <message>
        <source>The disk is full: the audiobook %1 could not be written. Free some space and convert again; the spoken pieces are kept.</source>
        <translation>El disc és ple: no s&apos;ha pogut escriure l&apos;audiollibre %1. Allibereu espai i torneu a convertir; les peces dites es conserven.</translation>
    </message>
</context>
<context>
    <name>ChapterSelection</name>
    <message>
        <source>%1 takes chapter numbers from 1 and ranges such as 3-12 or 5-, comma-separated; &quot;%2&quot; is not one.</source>
        <translation>%1 pren números de capítol a partir de l&apos;1 i intervals com 3-12 o 5-, separats per comes; «%2» no ho és.</translation>
    </message>
    <message>
        <source>%1 needs a list of chapters, such as 3-12,15.</source>
        <translation>%1 necessita una llista de capítols, com ara 3-12,15.</translation>
    </message>
    <message>
        <source>%1: the range &quot;%2&quot; runs backwards; write the lower number first.</source>
        <translation>%1: l&apos;interval «%2» va al revés; escriu primer el número més baix.</translation>
    </message>
    <message>
        <source>This text has no chapters to choose from.</source>
        <translation>Aquest text no té capítols per triar.</translation>
    </message>
    <message>
        <source>There is no chapter %1: the book has one chapter.</source>
        <translation>No hi ha capítol %1: el llibre té un sol capítol.</translation>
    </message>
    <message>
        <source>There is no chapter %1: the book has %2 chapters.</source>
        <translation>No hi ha capítol %1: el llibre té %2 capítols.</translation>
    </message>
    <message>
        <source>The chapters chosen leave nothing to convert.</source>
        <translation>Els capítols triats no deixen res per convertir.</translation>
    </message>
</context>
<context>
    <name>ConversionDriver</name>
    <message>
        <source>Give the voice files a name before converting. No file has been written.</source>
        <translation>Escriu un nom per als fitxers de veu abans de convertir. No s&apos;ha escrit cap fitxer.</translation>
    </message>
    <message>
        <source>The name of the voice files cannot contain control characters (line feeds, tabs...). No file has been written.</source>
        <translation>El nom dels fitxers de veu no pot contenir caràcters de control (salts de línia, tabuladors...). No s&apos;ha escrit cap fitxer.</translation>
    </message>
    <message>
        <source>The name “%1” cannot be used for the voice files: it may not contain “/” nor be “.” or “..”. No file has been written.</source>
        <translation>El nom «%1» no serveix per als fitxers de veu: no pot contenir «/» ni ser «.» o «..». No s&apos;ha escrit cap fitxer.</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; is too long: the file or folder &quot;%2&quot; would pass the %3 bytes this disk allows. Choose a shorter name. No file has been written.</source>
        <translation>El nom «%1» és massa llarg: el fitxer o la carpeta «%2» passaria dels %3 bytes que admet aquest disc. Tria un nom més curt. No s&apos;ha escrit cap fitxer.</translation>
    </message>
    <message>
        <source>The path &quot;%1&quot; is too long: it would pass the %2 bytes the system allows. Choose a shorter name or another folder. No file has been written.</source>
        <translation>El camí «%1» és massa llarg: passaria dels %2 bytes que admet el sistema. Tria un nom més curt o una altra carpeta. No s&apos;ha escrit cap fitxer.</translation>
    </message>
    <message>
        <source>Cannot delete the playlist %1.</source>
        <translation>No s&apos;ha pogut esborrar la llista de reproducció %1.</translation>
    </message>
    <message>
        <source>A conversion is already running.</source>
        <translation>Ja hi ha una conversió en marxa.</translation>
    </message>
    <message>
        <source>%1; the WAV was not kept because a %2 is already there</source>
        <translation>%1; el WAV no s&apos;ha desat perquè ja hi ha un %2</translation>
    </message>
    <message numerus="yes">
        <source>%n piece(s) of the book are not in the folder %1 yet (or were made from another text, voice or install): %2</source>
        <translation>
            <numerusform>Falta %n peça del llibre a la carpeta %1 (o es va fer d&apos;un altre text, veu o instal·lació): %2</numerusform>
            <numerusform>Falten %n peces del llibre a la carpeta %1 (o es van fer d&apos;un altre text, veu o instal·lació): %2</numerusform>
        </translation>
    </message>
    <message>
        <source>The dialogue voice &quot;%1&quot; is not installed.</source>
        <translation>La veu dels diàlegs «%1» no està instal·lada.</translation>
    </message>
    <message>
        <source>No voice is installed for the book&apos;s passages in %1: the book&apos;s voice reads them.</source>
        <translation>No hi ha cap veu instal·lada per als passatges del llibre en %1: els llegeix la veu del llibre.</translation>
    </message>
</context>
<context>
    <name>ConversionReport</name>
    <message>
        <source>The text is empty: nothing to convert.</source>
        <translation>El text és buit: no hi ha res per convertir.</translation>
    </message>
    <message>
        <source>the text is empty: nothing to convert.</source>
        <translation>el text és buit: no hi ha res per convertir.</translation>
    </message>
    <message>
        <source>The file %1 is not text: it holds NUL characters or is almost all control characters. Nothing was converted.</source>
        <translation>El fitxer %1 no és un text: té caràcters nuls o és gairebé tot caràcters de control. No s&apos;ha convertit res.</translation>
    </message>
    <message>
        <source>%1 is not a text file (it holds NUL bytes or is mostly control characters); nothing was converted.</source>
        <translation>%1 no és un fitxer de text (té bytes nuls o és gairebé tot caràcters de control); no s&apos;ha convertit res.</translation>
    </message>
    <message>
        <source>The file %1 does not look like text: it holds NUL characters or is almost all control characters. Loaded, it would be read as noise.

Load it anyway?</source>
        <translation>El fitxer %1 no sembla un text: té caràcters nuls o és gairebé tot caràcters de control. Si el carregues, es llegirà com a soroll.

El vols carregar igualment?</translation>
    </message>
    <message>
        <source>it is not a text (it holds NUL characters or is mostly control characters)</source>
        <translation>no és un text (té caràcters nuls o és gairebé tot caràcters de control)</translation>
    </message>
    <message>
        <source>The document is in “%1”, but no installed voice speaks that language: %2 reads it.</source>
        <translation>El document és en «%1», però no hi ha cap veu instal·lada d&apos;aquesta llengua: llegeix %2.</translation>
    </message>
    <message>
        <source>the book is in &quot;%1&quot;, but no installed voice speaks it; reading with %2.</source>
        <translation>el llibre és en &quot;%1&quot;, però cap veu instal·lada no parla aquesta llengua; es llegeix amb %2.</translation>
    </message>
    <message>
        <source>The document is in “%1”: the voice %2 reads it.</source>
        <translation>El document és en «%1»: el llegeix la veu %2.</translation>
    </message>
    <message>
        <source>The folder %1 holds the audiobook of “%2”. Replace it?

Its files will go to the trash.</source>
        <translation>La carpeta %1 conté l&apos;audiollibre de «%2». El vols substituir?

Els seus fitxers aniran a la paperera.</translation>
    </message>
    <message>
        <source>The folder %1 holds files that are not of this text (%2). Replace them?

They will go to the trash.</source>
        <translation>La carpeta %1 té fitxers que no són d&apos;aquest text (%2). Els vols substituir?

Aniran a la paperera.</translation>
    </message>
    <message>
        <source>the folder %1 is another text&apos;s audiobook; nothing was written.</source>
        <translation>la carpeta %1 és l&apos;audiollibre d&apos;un altre text; no s&apos;ha escrit res.</translation>
    </message>
    <message>
        <source>the folder %1 holds files not made for this text (%2); nothing was written.</source>
        <translation>la carpeta %1 té fitxers que no s&apos;han fet per a aquest text (%2); no s&apos;ha escrit res.</translation>
    </message>
    <message>
        <source>the folder %1 holds the audiobook of &quot;%2&quot;; nothing was written.</source>
        <translation>la carpeta %1 conté l&apos;audiollibre de «%2»; no s&apos;ha escrit res.</translation>
    </message>
    <message>
        <source>Choose another --name or --output-dir, or give --replace to move its files to the trash and convert.</source>
        <translation>Tria un altre --name o --output-dir, o fes servir --replace per moure&apos;n els fitxers a la paperera i convertir.</translation>
    </message>
    <message>
        <source>Conversion cancelled. Files written: %1.
Folder: %2</source>
        <translation>Conversió cancel·lada. Fitxers escrits: %1.
Carpeta: %2</translation>
    </message>
    <message>
        <source>cancelled; whole files left in %1: %2.</source>
        <translation>cancel·lat; fitxers sencers que queden a %1: %2.</translation>
    </message>
    <message>
        <source>File conversion finished. Time taken: %1 seconds</source>
        <translation>Conversió de fitxers acabada. He trigat: %1 segons</translation>
    </message>
    <message>
        <source>Folder: %1
Files: %2
Total playing time: %3</source>
        <translation>Carpeta: %1
Fitxers: %2
Durada total: %3</translation>
    </message>
    <message>
        <source>%1, part %2/%3: files converted. It took %4 seconds.</source>
        <translation>%1, part %2/%3: conversió de fitxers acabada. He trigat: %4 segons</translation>
    </message>
    <message>
        <source>%1: files converted. It took %2 seconds.</source>
        <translation>%1: conversió de fitxers acabada. He trigat: %2 segons</translation>
    </message>
    <message>
        <source>Files converted. It took %1 seconds.</source>
        <translation>Conversió de fitxers acabada. He trigat: %1 segons</translation>
    </message>
    <message>
        <source>These files have no MP3 and are kept as WAV:</source>
        <translation>Aquests fitxers no tenen MP3 i es conserven en WAV:</translation>
    </message>
    <message numerus="yes">
        <source>%1: converted into %2, %n file(s)</source>
        <translation>
            <numerusform>%1: convertit a %2, %n fitxer</numerusform>
            <numerusform>%1: convertit a %2, %n fitxers</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: converted into %2, but some pieces have no MP3</source>
        <translation>%1: convertit a %2, però hi ha peces sense MP3</translation>
    </message>
    <message>
        <source>%1: cancelled</source>
        <translation>%1: cancel·lat</translation>
    </message>
    <message>
        <source>%1: not converted: %2</source>
        <translation>%1: no s&apos;ha convertit: %2</translation>
    </message>
    <message>
        <source>Books of the queue:</source>
        <translation>Llibres de la cua:</translation>
    </message>
    <message>
        <source>%1: converted into %2</source>
        <translation>%1: convertit a %2</translation>
    </message>
    <message>
        <source>%1: converted</source>
        <translation>%1: convertit</translation>
    </message>
    <message>
        <source>%1: converted into %2, but some pieces have no MP3 (exit code 3)</source>
        <translation>%1: convertit a %2, però algunes peces no tenen MP3 (codi de sortida 3)</translation>
    </message>
    <message>
        <source>%1: converted, but some pieces have no MP3 (exit code 3)</source>
        <translation>%1: convertit, però algunes peces no tenen MP3 (codi de sortida 3)</translation>
    </message>
    <message>
        <source>%1: not converted (stopped)</source>
        <translation>%1: no convertit (aturat)</translation>
    </message>
    <message>
        <source>%1: failed (exit code %2)</source>
        <translation>%1: ha fallat (codi de sortida %2)</translation>
    </message>
    <message>
        <source>%1 of %2 books not converted in full: %3</source>
        <translation>%1 de %2 llibres no s&apos;han convertit sencers: %3</translation>
    </message>
    <message>
        <source>piece %1 of %2, %3%</source>
        <translation>tros %1 de %2, %3%</translation>
    </message>
    <message>
        <source>, about %1:%2 left</source>
        <translation>, en queden uns %1:%2</translation>
    </message>
    <message>
        <source>Converting “%1”</source>
        <translation>Convertint «%1»</translation>
    </message>
    <message>
        <source>Piece %1 of %2</source>
        <translation>Peça %1 de %2</translation>
    </message>
    <message>
        <source>Last step: assembling the book (piece %1 of %2)</source>
        <translation>Darrer pas: muntant el llibre (peça %1 de %2)</translation>
    </message>
    <message>
        <source>Writing: %1</source>
        <translation>S&apos;està escrivint: %1</translation>
    </message>
    <message>
        <source>Waiting: %1</source>
        <translation>En espera: %1</translation>
    </message>
    <message>
        <source>Done:</source>
        <translation>Fets:</translation>
    </message>
    <message>
        <source>Time: %1</source>
        <translation>Temps: %1</translation>
    </message>
    <message>
        <source>, about %1 left</source>
        <translation>, en queden uns %1</translation>
    </message>
    <message>
        <source>%1% done</source>
        <translation>%1% fet</translation>
    </message>
    <message>
        <source>The conversion is over.</source>
        <translation>La conversió ha acabat.</translation>
    </message>
    <message>
        <source>Cancelling…</source>
        <translation>S&apos;està cancel·lant…</translation>
    </message>
</context>
<context>
    <name>DocumentErrors</name>
    <message>
        <source>The document “%1” is damaged or is not a valid %2 file.</source>
        <translation>El document «%1» està malmès o no és un fitxer %2 vàlid.</translation>
    </message>
    <message>
        <source>The document “%1” is protected by a password or encrypted and cannot be read.</source>
        <translation>El document «%1» està protegit amb contrasenya o xifrat i no es pot llegir.</translation>
    </message>
    <message>
        <source>The document “%1” has no text to read.</source>
        <translation>El document «%1» no conté text per llegir.</translation>
    </message>
    <message>
        <source>The PDF “%1” has no text, only pictures (it may be a scanned document). It must first go through a text recognition (OCR) program.</source>
        <translation>El PDF «%1» no té text, només imatges (potser és un document escanejat). Cal passar-lo abans per un programa de reconeixement de text (OCR).</translation>
    </message>
    <message>
        <source>The file “%1” is not a document Veltrano can read (EPUB, ODT, DOCX, HTML, PDF or text).</source>
        <translation>El fitxer «%1» no és un document que Veltrano sàpiga llegir (EPUB, ODT, DOCX, HTML, PDF o text).</translation>
    </message>
    <message>
        <source>The document “%1” is too large: what has to be unpacked, or the text it gives, passes Veltrano&apos;s limits, far above any book. It was not read.</source>
        <translation>El document «%1» és massa gran: el que cal desempaquetar o el text que en surt passa dels límits de Veltrano, molt per sobre de qualsevol llibre. No s&apos;ha llegit.</translation>
    </message>
    <message>
        <source>Reading the document “%1” was interrupted.</source>
        <translation>La lectura del document «%1» s&apos;ha interromput.</translation>
    </message>
</context>
<context>
    <name>EpubFormat</name>
    <message>
        <source>The read-along book was not made: %1 has no MP3.</source>
        <translation>No s&apos;ha fet el llibre de lectura acompanyada: %1 no té MP3.</translation>
    </message>
</context>
<context>
    <name>HandOver</name>
    <message>
        <source>The running copy of Veltrano did not answer.</source>
        <translation>La còpia de Veltrano en marxa no ha respost.</translation>
    </message>
    <message>
        <source>No running copy of Veltrano is listening.</source>
        <translation>No hi ha cap còpia de Veltrano que escolti.</translation>
    </message>
    <message>
        <source>%1 is a folder, not a file; it was not opened.</source>
        <translation>%1 és una carpeta, no un fitxer; no s&apos;ha obert.</translation>
    </message>
    <message>
        <source>%1 is not a regular file (it is a FIFO, a socket or a device); it was not opened.</source>
        <translation>%1 no és un fitxer normal (és un FIFO, un sòcol o un dispositiu); no s&apos;ha obert.</translation>
    </message>
    <message>
        <source>The path “%1” is not valid.</source>
        <translation>El camí «%1» no és vàlid.</translation>
    </message>
</context>
<context>
    <name>Library</name>
    <message>
        <source>Cannot write the file %1: %2</source>
        <translation>No s&apos;ha pogut escriure el fitxer %1: %2</translation>
    </message>
    <message>
        <source>The library has no free folder for the book %1 in %2.</source>
        <translation>La biblioteca no té cap carpeta lliure per al llibre %1 a %2.</translation>
    </message>
    <message>
        <source>The folder %1 holds files not made for this book (%2).</source>
        <translation>La carpeta %1 conté fitxers que no s&apos;han fet per a aquest llibre (%2).</translation>
    </message>
    <message>
        <source>Cannot move %1 to the trash: %2</source>
        <translation>No s&apos;ha pogut moure %1 a la paperera: %2</translation>
    </message>
</context>
<context>
    <name>M4bWriter</name>
    <message>
        <source>Cannot write the audiobook %1: %2</source>
        <translation>No s&apos;ha pogut escriure l&apos;audiollibre %1: %2</translation>
    </message>
    <message>
        <source>The book has no audio.</source>
        <translation>El llibre no té so.</translation>
    </message>
    <message>
        <source>The pieces of the book were spoken differently: %1.</source>
        <translation>Les peces del llibre s&apos;han dit de maneres diferents: %1.</translation>
    </message>
</context>
<context>
    <name>Mp3Job</name>
    <message>
        <source>cannot read the WAV file: %1</source>
        <translation>no s&apos;ha pogut llegir el fitxer WAV: %1</translation>
    </message>
    <message>
        <source>what lame wrote is not an MP3 file</source>
        <translation>el que ha escrit lame no és un fitxer MP3</translation>
    </message>
    <message>
        <source>the lame program was not found</source>
        <translation>no s&apos;ha trobat el programa lame</translation>
    </message>
    <message>
        <source>cannot create the MP3 file: %1</source>
        <translation>no s&apos;ha pogut crear el fitxer MP3: %1</translation>
    </message>
    <message>
        <source>cannot start the lame program: %1</source>
        <translation>no s&apos;ha pogut iniciar el programa lame: %1</translation>
    </message>
    <message>
        <source>lame stopped before it finished</source>
        <translation>lame s&apos;ha aturat abans d&apos;acabar</translation>
    </message>
    <message>
        <source>lame ended with exit code %1</source>
        <translation>lame ha acabat amb el codi %1</translation>
    </message>
    <message>
        <source>lame wrote no MP3 file</source>
        <translation>lame no ha escrit cap fitxer MP3</translation>
    </message>
    <message>
        <source>lame made no progress for %1 seconds and was stopped</source>
        <translation>lame no ha avançat en %1 segons i s&apos;ha aturat</translation>
    </message>
    <message>
        <source>cannot save the MP3 file: %1</source>
        <translation>no s&apos;ha pogut desar el fitxer MP3: %1</translation>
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
        <translation>No s&apos;ha pogut escriure l&apos;audiollibre %1: %2</translation>
    </message>
    <message>
        <source>The book has no audio.</source>
        <translation>El llibre no té so.</translation>
    </message>
    <message>
        <source>The pieces of the book were spoken differently: %1.</source>
        <translation>Les peces del llibre s&apos;han dit de maneres diferents: %1.</translation>
    </message>
</context>
<context>
    <name>OutputFolder</name>
    <message>
        <source>Cannot create the folder %1: %2</source>
        <translation>No s&apos;ha pogut crear la carpeta %1: %2</translation>
    </message>
    <message>
        <source>%1 is not a working folder of this program (a link, a file or another user&apos;s folder has its name). Nothing was written: remove it, or choose another name for the voice files.</source>
        <translation>%1 no és una carpeta de treball d&apos;aquest programa (hi ha un enllaç, un fitxer o la carpeta d&apos;un altre usuari amb aquest nom). No s&apos;ha escrit res: traieu-lo o trieu un altre nom per als fitxers de veu.</translation>
    </message>
    <message>
        <source>The folder %1 holds the audiobook of “%2”. Nothing was written: choose another name for the voice files.</source>
        <translation>La carpeta %1 conté l&apos;audiollibre de «%2». No s&apos;ha escrit res: tria un altre nom per als fitxers de veu.</translation>
    </message>
    <message>
        <source>The folder %1 holds the audiobook of another text. Nothing was written: choose another name for the voice files.</source>
        <translation>La carpeta %1 conté l&apos;audiollibre d&apos;un altre text. No s&apos;ha escrit res: tria un altre nom per als fitxers de veu.</translation>
    </message>
    <message>
        <source>The folder %1 holds files not made for this text (%2). Nothing was written: choose another name for the voice files.</source>
        <translation>La carpeta %1 té fitxers que no s&apos;han fet per a aquest text (%2). No s&apos;ha escrit res: tria un altre nom per als fitxers de veu.</translation>
    </message>
    <message>
        <source>Another conversion (process %2 on %3) is writing into the folder %1.</source>
        <translation>Una altra conversió (el procés %2 a %3) està escrivint a la carpeta %1.</translation>
    </message>
    <message>
        <source>Another conversion is writing into the folder %1.</source>
        <translation>Una altra conversió està escrivint a la carpeta %1.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be locked: %2</source>
        <translation>No es pot blocar la carpeta %1: %2</translation>
    </message>
    <message>
        <source>Could not move %1 to the trash (%2). Nothing else was replaced.</source>
        <translation>No s&apos;ha pogut moure %1 a la paperera (%2). No s&apos;ha substituït res més.</translation>
    </message>
</context>
<context>
    <name>PartFile</name>
    <message>
        <source>The disk of the folder %1 is full: about %2 more are needed to go on (%3 free). Free some space there and convert again; the files already made are kept.</source>
        <translation>El disc de la carpeta %1 és ple: calen uns %2 més per a continuar (%3 lliures). Allibereu espai en aquest disc i torneu a convertir; es conserven els fitxers ja fets.</translation>
    </message>
</context>
<context>
    <name>PieceSpeaker</name>
    <message>
        <source>Cannot create the file %1: %2</source>
        <translation>No s&apos;ha pogut crear el fitxer %1: %2</translation>
    </message>
</context>
<context>
    <name>Playlist</name>
    <message>
        <source>Could not save the playlist %1: %2</source>
        <translation>No s&apos;ha pogut desar la llista de reproducció %1: %2</translation>
    </message>
</context>
<context>
    <name>PronunciationRules</name>
    <message>
        <source>a tab is missing between the text to find and how to say it</source>
        <translation>falta un tabulador entre el text que es busca i com s&apos;ha de dir</translation>
    </message>
    <message>
        <source>there are more than four tab-separated fields</source>
        <translation>hi ha més de quatre camps separats per tabuladors</translation>
    </message>
    <message>
        <source>there is no text to find before the tab</source>
        <translation>no hi ha text per buscar abans del tabulador</translation>
    </message>
    <message>
        <source>there is no option “%1” (the options are word, regex and case)</source>
        <translation>l&apos;opció «%1» no existeix (hi pot haver word, regex i case)</translation>
    </message>
    <message>
        <source>the language “%1” is unknown (it may be ca, es, en or nothing)</source>
        <translation>la llengua «%1» no es coneix (hi pot haver ca, es, en o res)</translation>
    </message>
    <message>
        <source>the regular expression is not valid: %1</source>
        <translation>l&apos;expressió regular no és vàlida: %1</translation>
    </message>
    <message>
        <source>the replacement says \%1, but the regular expression has fewer groups</source>
        <translation>la substitució diu \%1, però l&apos;expressió regular no té tants grups</translation>
    </message>
    <message>
        <source>%1, line %2: %3; the line is not applied.</source>
        <translation>%1, línia %2: %3; la línia no s&apos;aplica.</translation>
    </message>
    <message>
        <source>%1: more lines are not rules and are not applied (%2 in all).</source>
        <translation>%1: hi ha més línies que no són regles i no s&apos;apliquen (%2 en total).</translation>
    </message>
    <message>
        <source>The pronunciation rules in %1 are not used: the file is larger than %2 MB, more than any list of rules.</source>
        <translation>Les regles de pronunciació de %1 no s&apos;usen: el fitxer passa de %2 MB, més que cap llista de regles.</translation>
    </message>
    <message>
        <source>The pronunciation rules in %1 are not used: the file is not UTF-8 text.</source>
        <translation>Les regles de pronunciació de %1 no s&apos;usen: el fitxer no és text UTF-8.</translation>
    </message>
    <message>
        <source>Cannot read the pronunciation rules in %1: %2</source>
        <translation>No s&apos;han pogut llegir les regles de pronunciació de %1: %2</translation>
    </message>
    <message>
        <source>The program&apos;s own pronunciation rules were not found.</source>
        <translation>No s&apos;han trobat les regles de pronunciació que porta el programa.</translation>
    </message>
</context>
<context>
    <name>ReadAlongEpub</name>
    <message>
        <source>Cannot create the file %1: %2</source>
        <translation>No s&apos;ha pogut crear el fitxer %1: %2</translation>
    </message>
    <message>
        <source>Cannot write the book %1: %2</source>
        <translation>No s&apos;ha pogut escriure el llibre %1: %2</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Cannot save the settings file %1</source>
        <translation>No s&apos;ha pogut desar el fitxer de configuració %1</translation>
    </message>
</context>
<context>
    <name>Subtitles</name>
    <message>
        <source>Cannot create the file %1: %2</source>
        <translation>No s&apos;ha pogut crear el fitxer %1: %2</translation>
    </message>
    <message>
        <source>Cannot write the file %1: %2</source>
        <translation>No s&apos;ha pogut escriure el fitxer %1: %2</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>you have no permission to write there</source>
        <translation>no hi tens permís d&apos;escriptura</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>el disc és ple</translation>
    </message>
    <message>
        <source>the disk is read-only</source>
        <translation>el disc només es pot llegir</translation>
    </message>
    <message>
        <source>part of the path is a file, not a folder</source>
        <translation>una part del camí és un fitxer, no una carpeta</translation>
    </message>
    <message>
        <source>a file of that name is already there, not a folder</source>
        <translation>ja hi ha un fitxer amb aquest nom, no una carpeta</translation>
    </message>
    <message>
        <source>a folder of that name is there</source>
        <translation>hi ha una carpeta amb aquest nom</translation>
    </message>
    <message>
        <source>the folder it was to be made in does not exist</source>
        <translation>la carpeta on s&apos;havia de fer no existeix</translation>
    </message>
    <message>
        <source>the name is too long</source>
        <translation>el nom és massa llarg</translation>
    </message>
    <message>
        <source>disk read or write error</source>
        <translation>error de lectura o escriptura al disc</translation>
    </message>
</context>
<context>
    <name>TextFile</name>
    <message>
        <source>%1 is a folder, not a file; it was not opened.</source>
        <translation>%1 és una carpeta, no un fitxer; no s&apos;ha obert.</translation>
    </message>
    <message>
        <source>%1 is not a regular file (it is a FIFO, a socket or a device); it was not opened.</source>
        <translation>%1 no és un fitxer normal (és un FIFO, un sòcol o un dispositiu); no s&apos;ha obert.</translation>
    </message>
    <message>
        <source>The text %1 is too large: over %2 MB, more than can be converted at once with this computer&apos;s memory.</source>
        <translation>El text %1 és massa gran: passa de %2 MB, més del que es pot convertir d&apos;una vegada amb la memòria d&apos;aquest ordinador.</translation>
    </message>
</context>
<context>
    <name>WavFormat</name>
    <message>
        <source>Cannot save the file %1: %2</source>
        <translation>No s&apos;ha pogut desar el fitxer %1: %2</translation>
    </message>
</context>
<context>
    <name>WholeBook</name>
    <message>
        <source>A piece of the book is missing: %1.</source>
        <translation>Falta una peça del llibre: %1.</translation>
    </message>
    <message>
        <source>Cannot create the file %1: %2</source>
        <translation>No s&apos;ha pogut crear el fitxer %1: %2</translation>
    </message>
</context>
<context>
    <name>veltrano::EspeakEngine</name>
    <message>
        <source>The speech engine (eSpeak NG) cannot be started: %1</source>
        <translation>No es pot engegar el motor de veu (eSpeak NG): %1</translation>
    </message>
    <message>
        <source>The speech engine (eSpeak NG) has no voices installed.</source>
        <translation>El motor de veu (eSpeak NG) no té cap veu instal·lada.</translation>
    </message>
</context>
<context>
    <name>veltrano::FestivalEngine</name>
    <message>
        <source>The Catalan voice (Festival) cannot be started: %1</source>
        <translation>No es pot engegar la veu catalana (Festival): %1</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) stopped unexpectedly (%1).</source>
        <translation>La veu catalana (Festival) s&apos;ha aturat inesperadament (%1).</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) did not respond for %1 seconds and has been stopped.</source>
        <translation>La veu catalana (Festival) no ha respost durant %1 segons i s&apos;ha aturat.</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) could not speak the text: %1</source>
        <translation>La veu catalana (Festival) no ha pogut dir el text: %1</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) did not start in time.</source>
        <translation>La veu catalana (Festival) no s&apos;ha engegat a temps.</translation>
    </message>
</context>
<context>
    <name>veltrano::PulseOutput</name>
    <message>
        <source>Cannot read aloud: the sound server (PulseAudio) cannot be reached (%1).</source>
        <translation>No es pot llegir en veu alta: no s&apos;arriba al servidor de so (PulseAudio) (%1).</translation>
    </message>
</context>
<context>
    <name>veltrano::ReadAloud</name>
    <message>
        <source>Unknown voice &quot;%1&quot;.</source>
        <translation>Veu desconeguda: &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>veltrano::SpeakToFileJob</name>
    <message>
        <source>Cancelled.</source>
        <translation>S&apos;ha cancel·lat.</translation>
    </message>
    <message>
        <source>Unknown voice &quot;%1&quot;.</source>
        <translation>Veu desconeguda: &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>veltrano::WavFileSink</name>
    <message>
        <source>Cannot create the sound file &quot;%1&quot;: %2</source>
        <translation>No es pot crear el fitxer de so &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Cannot write the sound file &quot;%1&quot;: voices with different sample rates cannot speak into one file.</source>
        <translation>No es pot escriure el fitxer de so &quot;%1&quot;: veus amb freqüències de mostreig diferents no poden parlar en un mateix fitxer.</translation>
    </message>
</context>
</TS>
