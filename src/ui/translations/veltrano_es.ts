<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="ca">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Crèdits de Veltrano</source>
        <translation>Créditos de Veltrano</translation>
    </message>
    <message>
        <source>Sóc el Pallasso Trovi :)</source>
        <translation>Soy el Payaso Trovi :)</translation>
    </message>
    <message>
        <source>Veltrano</source>
        <translation>Veltrano</translation>
    </message>
    <message>
        <source>Versió 15 - 26/01/2007</source>
        <translation>Versión 15 - 26/01/2007</translation>
    </message>
    <message>
        <source>Les victòries no venen només dels èxits aconseguits, sinó, i sobretot, de les dificultats superades</source>
        <translation>Las victorias no vienen sólo de los éxitos conseguidos, sino, y sobre todo, de las dificultades superadas</translation>
    </message>
    <message>
        <source>D&apos;acord</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>AudioTags</name>
    <message>
        <source>No s&apos;han pogut escriure les etiquetes del fitxer %1.</source>
        <translation>No se han podido escribir las etiquetas del fichero %1.</translation>
    </message>
    <message>
        <source>Veu: %1. Velocitat: %2.</source>
        <translation>Voz: %1. Velocidad: %2.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Ús: veltrano [OPCIÓ] [FITXER]
Llegeix textos en veu alta i els converteix en fitxers d&apos;àudio WAV o MP3.

Opcions:
  -h, --help     mostra aquesta ajuda i surt
  -v, --version  mostra la versió del programa i surt
  --             el que segueix és el fitxer, encara que comenci per «-»

Sense FITXER s&apos;obre la finestra principal. Un fitxer .veltrano es converteix
en fitxers MP3 dins d&apos;una carpeta amb el seu nom, al costat del fitxer, sense
cap pregunta, i el programa acaba quan la conversió ha acabat. Qualsevol altre
document (EPUB, ODT, DOCX, HTML, PDF o text) s&apos;obre a la finestra, com amb el
botó Obrir. Si el programa ja és obert, el fitxer passa a la còpia oberta.

Per convertir sense finestra: veltrano-convert (vegeu «man veltrano-convert»).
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
</context>
<context>
    <name>ConversionDriver</name>
    <message>
        <source>Una altra conversió està escrivint a la carpeta %1.</source>
        <translation>Otra conversión está escribiendo en la carpeta %1.</translation>
    </message>
    <message>
        <source>Escriu un nom per als fitxers de veu abans de convertir. No s&apos;ha escrit cap fitxer.</source>
        <translation>Escriba un nombre para los ficheros de voz antes de convertir. No se ha escrito ningún fichero.</translation>
    </message>
    <message>
        <source>El nom «%1» no serveix per als fitxers de veu: no pot contenir «/» ni ser «.» o «..». No s&apos;ha escrit cap fitxer.</source>
        <translation>El nombre «%1» no sirve para los ficheros de voz: no puede contener «/» ni ser «.» o «..». No se ha escrito ningún fichero.</translation>
    </message>
    <message>
        <source>Aquests fitxers no tenen MP3 i es conserven en WAV:</source>
        <translation>Estos ficheros no tienen MP3 y se conservan en WAV:</translation>
    </message>
    <message>
        <source>No s&apos;ha pogut crear el fitxer %1: %2</source>
        <translation>No se ha podido crear el fichero %1: %2</translation>
    </message>
    <message>
        <source>No s&apos;ha pogut desar el fitxer %1: %2</source>
        <translation>No se ha podido guardar el fichero %1: %2</translation>
    </message>
    <message>
        <source>Ja hi ha una conversió en marxa.</source>
        <translation>Ya hay una conversión en marcha.</translation>
    </message>
    <message>
        <source>no s&apos;ha trobat el programa lame</source>
        <translation>no se ha encontrado el programa lame</translation>
    </message>
    <message>
        <source>no s&apos;ha pogut crear el fitxer MP3: %1</source>
        <translation>no se ha podido crear el fichero MP3: %1</translation>
    </message>
    <message>
        <source>lame s&apos;ha aturat abans d&apos;acabar</source>
        <translation>lame se ha detenido antes de acabar</translation>
    </message>
    <message>
        <source>lame ha acabat amb el codi %1</source>
        <translation>lame ha terminado con el código %1</translation>
    </message>
    <message>
        <source>lame no ha escrit cap fitxer MP3</source>
        <translation>lame no ha escrito ningún fichero MP3</translation>
    </message>
    <message>
        <source>no s&apos;ha pogut iniciar el programa lame: %1</source>
        <translation>no se ha podido iniciar el programa lame: %1</translation>
    </message>
    <message>
        <source>no s&apos;ha pogut desar el fitxer MP3: %1</source>
        <translation>no se ha podido guardar el fichero MP3: %1</translation>
    </message>
    <message>
        <source>El nom dels fitxers de veu no pot contenir caràcters de control (salts de línia, tabuladors...). No s&apos;ha escrit cap fitxer.</source>
        <translation>El nombre de los ficheros de voz no puede contener caracteres de control (saltos de línea, tabuladores...). No se ha escrito ningún fichero.</translation>
    </message>
    <message>
        <source>El nom «%1» és massa llarg: el fitxer o la carpeta «%2» passaria dels %3 bytes que admet aquest disc. Tria un nom més curt. No s&apos;ha escrit cap fitxer.</source>
        <translation>El nombre «%1» es demasiado largo: el fichero o la carpeta «%2» pasaría de los %3 bytes que admite este disco. Elige un nombre más corto. No se ha escrito ningún fichero.</translation>
    </message>
    <message>
        <source>El camí «%1» és massa llarg: passaria dels %2 bytes que admet el sistema. Tria un nom més curt o una altra carpeta. No s&apos;ha escrit cap fitxer.</source>
        <translation>La ruta «%1» es demasiado larga: pasaría de los %2 bytes que admite el sistema. Elige un nombre más corto u otra carpeta. No se ha escrito ningún fichero.</translation>
    </message>
    <message>
        <source>No s&apos;ha pogut crear la carpeta %1: %2</source>
        <translation>No se ha podido crear la carpeta %1: %2</translation>
    </message>
    <message>
        <source>No s&apos;ha pogut esborrar la llista de reproducció %1.</source>
        <translation>No se ha podido borrar la lista de reproducción %1.</translation>
    </message>
    <message>
        <source>no s&apos;ha pogut llegir el fitxer WAV: %1</source>
        <translation>no se ha podido leer el fichero WAV: %1</translation>
    </message>
    <message>
        <source>el que ha escrit lame no és un fitxer MP3</source>
        <translation>lo que ha escrito lame no es un fichero MP3</translation>
    </message>
    <message>
        <source>lame no ha avançat en %1 segons i s&apos;ha aturat</source>
        <translation>lame no ha avanzado en %1 segundos y se ha detenido</translation>
    </message>
    <message>
        <source>La carpeta %1 conté l&apos;audiollibre de «%2». El vols substituir?

Els seus fitxers aniran a la paperera.</source>
        <translation>La carpeta %1 contiene el audiolibro de «%2». ¿Quieres sustituirlo?

Sus archivos irán a la papelera.</translation>
    </message>
    <message>
        <source>La carpeta %1 té fitxers que no són d&apos;aquest text (%2). Els vols substituir?

Aniran a la paperera.</source>
        <translation>La carpeta %1 tiene archivos que no son de este texto (%2). ¿Quieres sustituirlos?

Irán a la papelera.</translation>
    </message>
    <message>
        <source>La carpeta %1 conté l&apos;audiollibre de «%2». No s&apos;ha escrit res: tria un altre nom per als fitxers de veu.</source>
        <translation>La carpeta %1 contiene el audiolibro de «%2». No se ha escrito nada: elige otro nombre para los archivos de voz.</translation>
    </message>
    <message>
        <source>La carpeta %1 conté l&apos;audiollibre d&apos;un altre text. No s&apos;ha escrit res: tria un altre nom per als fitxers de veu.</source>
        <translation>La carpeta %1 contiene el audiolibro de otro texto. No se ha escrito nada: elige otro nombre para los archivos de voz.</translation>
    </message>
    <message>
        <source>La carpeta %1 té fitxers que no s&apos;han fet per a aquest text (%2). No s&apos;ha escrit res: tria un altre nom per als fitxers de veu.</source>
        <translation>La carpeta %1 tiene archivos que no se han hecho para este texto (%2). No se ha escrito nada: elige otro nombre para los archivos de voz.</translation>
    </message>
    <message>
        <source>No s&apos;ha pogut moure %1 a la paperera (%2). No s&apos;ha substituït res més.</source>
        <translation>No se ha podido mover %1 a la papelera (%2). No se ha sustituido nada más.</translation>
    </message>
    <message>
        <source>%1; el WAV no s&apos;ha desat perquè ja hi ha un %2</source>
        <translation>%1; el WAV no se ha guardado porque ya hay un %2</translation>
    </message>
    <message>
        <source>No es pot blocar la carpeta %1: %2</source>
        <translation>No se puede bloquear la carpeta %1: %2</translation>
    </message>
</context>
<context>
    <name>DocumentReader</name>
    <message>
        <source>El document «%1» està malmès o no és un fitxer %2 vàlid.</source>
        <translation>El documento «%1» está dañado o no es un fichero %2 válido.</translation>
    </message>
    <message>
        <source>El document «%1» està protegit amb contrasenya o xifrat i no es pot llegir.</source>
        <translation>El documento «%1» está protegido con contraseña o cifrado y no se puede leer.</translation>
    </message>
    <message>
        <source>El document «%1» no conté text per llegir.</source>
        <translation>El documento «%1» no contiene texto para leer.</translation>
    </message>
    <message>
        <source>El PDF «%1» no té text, només imatges (potser és un document escanejat). Cal passar-lo abans per un programa de reconeixement de text (OCR).</source>
        <translation>El PDF «%1» no tiene texto, solo imágenes (quizá es un documento escaneado). Hay que pasarlo antes por un programa de reconocimiento de texto (OCR).</translation>
    </message>
    <message>
        <source>El fitxer «%1» no és un document que Veltrano sàpiga llegir (EPUB, ODT, DOCX, HTML, PDF o text).</source>
        <translation>El fichero «%1» no es un documento que Veltrano sepa leer (EPUB, ODT, DOCX, HTML, PDF o texto).</translation>
    </message>
    <message>
        <source>El document «%1» és massa gran: el que cal desempaquetar o el text que en surt passa dels límits de Veltrano, molt per sobre de qualsevol llibre. No s&apos;ha llegit.</source>
        <translation>El documento «%1» es demasiado grande: lo que hay que desempaquetar o el texto que sale de él pasa de los límites de Veltrano, muy por encima de cualquier libro. No se ha leído.</translation>
    </message>
    <message>
        <source>La lectura del document «%1» s&apos;ha interromput.</source>
        <translation>La lectura del documento «%1» se ha interrumpido.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Motor de veu</source>
        <translation>Motor de voz</translation>
    </message>
    <message>
        <source>La veu que llegeix el text i el converteix en fitxers d&apos;àudio</source>
        <translation>La voz que lee el texto y lo convierte en ficheros de audio</translation>
    </message>
    <message>
        <source>Velocitat de lectura</source>
        <translation>Velocidad de lectura</translation>
    </message>
    <message>
        <source>De -10, el més lent, a 10, el més ràpid</source>
        <translation>De -10, lo más lento, a 10, lo más rápido</translation>
    </message>
    <message>
        <source>Velocitat actual</source>
        <translation>Velocidad actual</translation>
    </message>
    <message>
        <source>Nom dels fitxers de veu</source>
        <translation>Nombre de los ficheros de voz</translation>
    </message>
    <message>
        <source>Nom de la carpeta i dels fitxers que fa la conversió</source>
        <translation>Nombre de la carpeta y de los ficheros que crea la conversión</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>El text que es llegeix o es converteix en fitxers d&apos;àudio</source>
        <translation>El texto que se lee o se convierte en ficheros de audio</translation>
    </message>
    <message>
        <source>O&amp;brir. Alt B</source>
        <translation>A&amp;brir. Alt B</translation>
    </message>
    <message>
        <source>Obrir</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Carrega un fitxer de text al quadre de text</source>
        <translation>Carga un fichero de texto en el cuadro de texto</translation>
    </message>
    <message>
        <source>&amp;Llegir. Alt L</source>
        <translation>&amp;Leer. Alt L</translation>
    </message>
    <message>
        <source>Llegir</source>
        <translation>Leer</translation>
    </message>
    <message>
        <source>Llegeix en veu alta el quadre de text</source>
        <translation>Lee en voz alta el cuadro de texto</translation>
    </message>
    <message>
        <source>&amp;Parar. Alt P</source>
        <translation>&amp;Parar. Alt P</translation>
    </message>
    <message>
        <source>Parar</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>Para la lectura</source>
        <translation>Para la lectura</translation>
    </message>
    <message>
        <source>A &amp;wav. Alt w</source>
        <translation>A &amp;wav. Alt W</translation>
    </message>
    <message>
        <source>A wav</source>
        <translation>A wav</translation>
    </message>
    <message>
        <source>Converteix el text en fitxers WAV</source>
        <translation>Convierte el texto en ficheros WAV</translation>
    </message>
    <message>
        <source>A &amp;MP3. Alt 3</source>
        <translation>A &amp;MP3. Alt M</translation>
    </message>
    <message>
        <source>A MP3</source>
        <translation>A MP3</translation>
    </message>
    <message>
        <source>Converteix el text en fitxers MP3</source>
        <translation>Convierte el texto en ficheros MP3</translation>
    </message>
    <message>
        <source>&amp;Crèdits. Alt C</source>
        <translation>&amp;Créditos. Alt C</translation>
    </message>
    <message>
        <source>Crèdits</source>
        <translation>Créditos</translation>
    </message>
    <message>
        <source>Mostra els crèdits del programa</source>
        <translation>Muestra los créditos del programa</translation>
    </message>
    <message>
        <source>&amp;Sortir. Alt S</source>
        <translation>&amp;Salir. Alt S</translation>
    </message>
    <message>
        <source>Sortir</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Surt del programa</source>
        <translation>Sale del programa</translation>
    </message>
    <message>
        <source>Ajuda en català</source>
        <translation>Ayuda en catalán</translation>
    </message>
    <message>
        <source>Ajuda en castellà</source>
        <translation>Ayuda en castellano</translation>
    </message>
    <message>
        <source>&amp;Velocitat de lectura</source>
        <translation>&amp;Velocidat de lectura</translation>
    </message>
    <message>
        <source>&amp;Opcions</source>
        <translation>&amp;Opciones</translation>
    </message>
    <message>
        <source>Més ràpid</source>
        <translation>Más deprisa</translation>
    </message>
    <message>
        <source>Més lent</source>
        <translation>Más lento</translation>
    </message>
    <message>
        <source>Només un únic fitxer wav o mp3</source>
        <translation>Sólo un único fichero wav o mp3</translation>
    </message>
    <message>
        <source>Un fitxer per capítol</source>
        <translation>Un fichero por capítulo</translation>
    </message>
    <message>
        <source>Tria el mo&amp;tor de veu:</source>
        <translation>Escoge el mo&amp;tor de voz:</translation>
    </message>
    <message>
        <source>Veloc&amp;itat de lectura:</source>
        <translation>Veloc&amp;idad de lectura:</translation>
    </message>
    <message>
        <source>Nom dels &amp;fitxers de veu:</source>
        <translation>Nombre de los &amp;ficheros de voz:</translation>
    </message>
    <message>
        <source>Ajuda en anglès</source>
        <translation>Ayuda en inglés</translation>
    </message>
    <message>
        <source>Lle&amp;ngua</source>
        <translation>Le&amp;ngua</translation>
    </message>
    <message>
        <source>No hi ha cap veu instal·lada. Per instal·lar les veus d&apos;eSpeak NG, obriu un terminal i escriviu «sudo apt-get install espeak-ng-data»; després torneu a obrir el programa.</source>
        <translation>No hay ninguna voz instalada. Para instalar las voces de eSpeak NG, abra un terminal y escriba «sudo apt-get install espeak-ng-data»; después vuelva a abrir el programa.</translation>
    </message>
</context>
<context>
    <name>Playlist</name>
    <message>
        <source>No s&apos;ha pogut desar la llista de reproducció %1: %2</source>
        <translation>No se ha podido guardar la lista de reproducción %1: %2</translation>
    </message>
</context>
<context>
    <name>HandOver</name>
    <message>
        <source>No hi ha cap còpia de Veltrano que escolti.</source>
        <translation>No hay ninguna copia de Veltrano escuchando.</translation>
    </message>
    <message>
        <source>La còpia de Veltrano en marxa no ha respost.</source>
        <translation>La copia de Veltrano en marcha no ha respondido.</translation>
    </message>
    <message>
        <source>%1 és una carpeta, no un fitxer; no s&apos;ha obert.</source>
        <translation>%1 es una carpeta, no un fichero; no se ha abierto.</translation>
    </message>
    <message>
        <source>%1 no és un fitxer normal (és un FIFO, un sòcol o un dispositiu); no s&apos;ha obert.</source>
        <translation>%1 no es un fichero normal (es un FIFO, un socket o un dispositivo); no se ha abierto.</translation>
    </message>
    <message>
        <source>El camí «%1» no és vàlid.</source>
        <translation>La ruta «%1» no es válida.</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Veltrano ja és en marxa i no ha pres el fitxer %1: %2</source>
        <translation>Veltrano ya está en marcha y no ha tomado el fichero %1: %2</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>no hi tens permís d&apos;escriptura</source>
        <translation>no tienes permiso de escritura</translation>
    </message>
    <message>
        <source>el disc és ple</source>
        <translation>el disco está lleno</translation>
    </message>
    <message>
        <source>el disc només es pot llegir</source>
        <translation>el disco es de solo lectura</translation>
    </message>
    <message>
        <source>una part del camí és un fitxer, no una carpeta</source>
        <translation>una parte de la ruta es un fichero, no una carpeta</translation>
    </message>
    <message>
        <source>ja hi ha un fitxer amb aquest nom, no una carpeta</source>
        <translation>ya hay un fichero con este nombre, no una carpeta</translation>
    </message>
    <message>
        <source>hi ha una carpeta amb aquest nom</source>
        <translation>hay una carpeta con este nombre</translation>
    </message>
    <message>
        <source>la carpeta on s&apos;havia de fer no existeix</source>
        <translation>la carpeta donde se tenía que crear no existe</translation>
    </message>
    <message>
        <source>el nom és massa llarg</source>
        <translation>el nombre es demasiado largo</translation>
    </message>
    <message>
        <source>error de lectura o escriptura al disc</source>
        <translation>error de lectura o escritura en el disco</translation>
    </message>
</context>
<context>
    <name>TextFile</name>
    <message>
        <source>Cannot open file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>El text %1 és massa gran: passa de %2 MB, més del que es pot convertir d&apos;una vegada amb la memòria d&apos;aquest ordinador.</source>
        <translation>El texto %1 es demasiado grande: pasa de %2 MB, más de lo que se puede convertir de una vez con la memoria de este ordenador.</translation>
    </message>
</context>
<context>
    <name>veltrano::MainWindow</name>
    <message>
        <source>Llibres EPUB (*.epub)</source>
        <translation>Libros EPUB (*.epub)</translation>
    </message>
    <message>
        <source>Documents de text d&apos;OpenDocument (*.odt)</source>
        <translation>Documentos de texto de OpenDocument (*.odt)</translation>
    </message>
    <message>
        <source>Documents de Word (*.docx)</source>
        <translation>Documentos de Word (*.docx)</translation>
    </message>
    <message>
        <source>Pàgines web (*.html *.htm *.xhtml)</source>
        <translation>Páginas web (*.html *.htm *.xhtml)</translation>
    </message>
    <message>
        <source>Documents PDF (*.pdf)</source>
        <translation>Documentos PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Fitxers de text (*.txt)</source>
        <translation>Ficheros de texto (*.txt)</translation>
    </message>
    <message>
        <source>Textos de Veltrano (*.veltrano)</source>
        <translation>Textos de Veltrano (*.veltrano)</translation>
    </message>
    <message>
        <source>Tots els documents (%1)</source>
        <translation>Todos los documentos (%1)</translation>
    </message>
    <message>
        <source>Tots els fitxers (*)</source>
        <translation>Todos los ficheros (*)</translation>
    </message>
    <message>
        <source>El fitxer %1 és massa gran per a la memòria d&apos;aquest ordinador. No s&apos;ha carregat.</source>
        <translation>El fichero %1 es demasiado grande para la memoria de este ordenador. No se ha cargado.</translation>
    </message>
    <message>
        <source>El fitxer %1 no sembla un text: té caràcters nuls o és gairebé tot caràcters de control. Si el carregues, es llegirà com a soroll.

El vols carregar igualment?</source>
        <translation>El fichero %1 no parece un texto: tiene caracteres nulos o es casi todo caracteres de control. Si lo cargas, se leerá como ruido.

¿Quieres cargarlo igualmente?</translation>
    </message>
    <message>
        <source>El fitxer %1 no és un text: té caràcters nuls o és gairebé tot caràcters de control. No s&apos;ha convertit res.</source>
        <translation>El fichero %1 no es un texto: tiene caracteres nulos o es casi todo caracteres de control. No se ha convertido nada.</translation>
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
<context>
    <name>veltrano::Speech</name>
    <message>
        <source>Cannot read aloud: the sound server (PulseAudio) cannot be reached (%1).</source>
        <translation>No se puede leer en voz alta: no se llega al servidor de sonido (PulseAudio) (%1).</translation>
    </message>
    <message>
        <source>The speech engine (eSpeak NG) cannot be started: %1</source>
        <translation>No se puede poner en marcha el motor de voz (eSpeak NG): %1</translation>
    </message>
    <message>
        <source>The speech engine (eSpeak NG) has no voices installed.</source>
        <translation>El motor de voz (eSpeak NG) no tiene ninguna voz instalada.</translation>
    </message>
    <message>
        <source>Unknown voice &quot;%1&quot;.</source>
        <translation>Voz desconocida: &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>S&apos;ha cancel·lat.</source>
        <translation>Se ha cancelado.</translation>
    </message>
    <message>
        <source>Cannot speak into the sound file: it is not open.</source>
        <translation>No se puede hablar dentro del fichero de sonido: no está abierto.</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) cannot be started: %1</source>
        <translation>No se puede iniciar la voz catalana (Festival): %1</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) stopped unexpectedly (%1).</source>
        <translation>La voz catalana (Festival) se ha detenido inesperadamente (%1).</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) could not speak the text: %1</source>
        <translation>La voz catalana (Festival) no ha podido decir el texto: %1</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) did not start in time.</source>
        <translation>La voz catalana (Festival) no se ha iniciado a tiempo.</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) did not respond for %1 seconds and has been stopped.</source>
        <translation>La voz catalana (Festival) no ha respondido durante %1 segundos y se ha detenido.</translation>
    </message>
</context>
<context>
    <name>veltrano::ProgressWindow</name>
    <message>
        <source>S&apos;està cancel·lant…</source>
        <translation>Cancelando…</translation>
    </message>
    <message>
        <source>La conversió ha acabat.</source>
        <translation>La conversión ha terminado.</translation>
    </message>
    <message>
        <source>En espera: %1</source>
        <translation>En espera: %1</translation>
    </message>
    <message>
        <source>S&apos;està escrivint: %1</source>
        <translation>Escribiendo: %1</translation>
    </message>
    <message>
        <source>%1% fet</source>
        <translation>%1% hecho</translation>
    </message>
    <message>
        <source>, en queden uns %1</source>
        <translation>, quedan unos %1</translation>
    </message>
    <message>
        <source>Temps: %1</source>
        <translation>Tiempo: %1</translation>
    </message>
    <message>
        <source>Peça %1 de %2</source>
        <translation>Pieza %1 de %2</translation>
    </message>
    <message>
        <source>Convertint «%1»</source>
        <translation>Convirtiendo «%1»</translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
    <message>
        <source>Veltrano -  Treballant</source>
        <translation>Veltrano -  Trabajando</translation>
    </message>
    <message>
        <source>Progrés de la conversió</source>
        <translation>Progreso de la conversión</translation>
    </message>
    <message>
        <source>Cancel·la</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>veltrano::MainWindow</name>
    <message>
        <source>Obre la carpeta</source>
        <translation>Abrir la carpeta</translation>
    </message>
    <message>
        <source>Carpeta: %1
Fitxers: %2
Durada total: %3</source>
        <translation>Carpeta: %1
Ficheros: %2
Duración total: %3</translation>
    </message>
    <message>
        <source>Conversió cancel·lada. Fitxers escrits: %1.
Carpeta: %2</source>
        <translation>Conversión cancelada. Ficheros escritos: %1.
Carpeta: %2</translation>
    </message>
</context>
</TS>
