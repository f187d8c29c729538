<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ca" sourcelanguage="ca">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Crèdits de Veltrano</source>
        <translation>Crèdits de Veltrano</translation>
    </message>
    <message>
        <source>Sóc el Pallasso Trovi :)</source>
        <translation>Sóc el Pallasso Trovi :)</translation>
    </message>
    <message>
        <source>Veltrano</source>
        <translation>Veltrano</translation>
    </message>
    <message>
        <source>Versió 15 - 26/01/2007</source>
        <translation>Versió 15 - 26/01/2007</translation>
    </message>
    <message>
        <source>Les victòries no venen només dels èxits aconseguits, sinó, i sobretot, de les dificultats superades</source>
        <translation>Les victòries no venen només dels èxits aconseguits, sinó, i sobretot, de les dificultats superades</translation>
    </message>
    <message>
        <source>D&apos;acord</source>
        <translation>D&apos;acord</translation>
    </message>
</context>
<context>
    <name>AudioTags</name>
    <message>
        <source>No s&apos;han pogut escriure les etiquetes del fitxer %1.</source>
        <translation>No s&apos;han pogut escriure les etiquetes del fitxer %1.</translation>
    </message>
    <message>
        <source>Veu: %1. Velocitat: %2.</source>
        <translation>Veu: %1. Velocitat: %2.</translation>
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
        <translation>Ús: veltrano [OPCIÓ] [FITXER]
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
</translation>
    </message>
</context>
<context>
    <name>ConversionDriver</name>
    <message>
        <source>Una altra conversió està escrivint a la carpeta %1.</source>
        <translation>Una altra conversió està escrivint a la carpeta %1.</translation>
    </message>
    <message>
        <source>Escriu un nom per als fitxers de veu abans de convertir. No s&apos;ha escrit cap fitxer.</source>
        <translation>Escriu un nom per als fitxers de veu abans de convertir. No s&apos;ha escrit cap fitxer.</translation>
    </message>
    <message>
        <source>El nom «%1» no serveix per als fitxers de veu: no pot contenir «/» ni ser «.» o «..». No s&apos;ha escrit cap fitxer.</source>
        <translation>El nom «%1» no serveix per als fitxers de veu: no pot contenir «/» ni ser «.» o «..». No s&apos;ha escrit cap fitxer.</translation>
    </message>
    <message>
        <source>Aquests fitxers no tenen MP3 i es conserven en WAV:</source>
        <translation>Aquests fitxers no tenen MP3 i es conserven en WAV:</translation>
    </message>
    <message>
        <source>No s&apos;ha pogut crear el fitxer %1: %2</source>
        <translation>No s&apos;ha pogut crear el fitxer %1: %2</translation>
    </message>
    <message>
        <source>No s&apos;ha pogut desar el fitxer %1: %2</source>
        <translation>No s&apos;ha pogut desar el fitxer %1: %2</translation>
    </message>
    <message>
        <source>Ja hi ha una conversió en marxa.</source>
        <translation>Ja hi ha una conversió en marxa.</translation>
    </message>
    <message>
        <source>no s&apos;ha trobat el programa lame</source>
        <translation>no s&apos;ha trobat el programa lame</translation>
    </message>
    <message>
        <source>no s&apos;ha pogut crear el fitxer MP3: %1</source>
        <translation>no s&apos;ha pogut crear el fitxer MP3: %1</translation>
    </message>
    <message>
        <source>lame s&apos;ha aturat abans d&apos;acabar</source>
        <translation>lame s&apos;ha aturat abans d&apos;acabar</translation>
    </message>
    <message>
        <source>lame ha acabat amb el codi %1</source>
        <translation>lame ha acabat amb el codi %1</translation>
    </message>
    <message>
        <source>lame no ha escrit cap fitxer MP3</source>
        <translation>lame no ha escrit cap fitxer MP3</translation>
    </message>
    <message>
        <source>no s&apos;ha pogut iniciar el programa lame: %1</source>
        <translation>no s&apos;ha pogut iniciar el programa lame: %1</translation>
    </message>
    <message>
        <source>no s&apos;ha pogut desar el fitxer MP3: %1</source>
        <translation>no s&apos;ha pogut desar el fitxer MP3: %1</translation>
    </message>
    <message>
        <source>El nom dels fitxers de veu no pot contenir caràcters de control (salts de línia, tabuladors...). No s&apos;ha escrit cap fitxer.</source>
        <translation>El nom dels fitxers de veu no pot contenir caràcters de control (salts de línia, tabuladors...). No s&apos;ha escrit cap fitxer.</translation>
    </message>
    <message>
        <source>El nom «%1» és massa llarg: el fitxer o la carpeta «%2» passaria dels %3 bytes que admet aquest disc. Tria un nom més curt. No s&apos;ha escrit cap fitxer.</source>
        <translation>El nom «%1» és massa llarg: el fitxer o la carpeta «%2» passaria dels %3 bytes que admet aquest disc. Tria un nom més curt. No s&apos;ha escrit cap fitxer.</translation>
    </message>
    <message>
        <source>El camí «%1» és massa llarg: passaria dels %2 bytes que admet el sistema. Tria un nom més curt o una altra carpeta. No s&apos;ha escrit cap fitxer.</source>
        <translation>El camí «%1» és massa llarg: passaria dels %2 bytes que admet el sistema. Tria un nom més curt o una altra carpeta. No s&apos;ha escrit cap fitxer.</translation>
    </message>
    <message>
        <source>No s&apos;ha pogut crear la carpeta %1: %2</source>
        <translation>No s&apos;ha pogut crear la carpeta %1: %2</translation>
    </message>
    <message>
        <source>No s&apos;ha pogut esborrar la llista de reproducció %1.</source>
        <translation>No s&apos;ha pogut esborrar la llista de reproducció %1.</translation>
    </message>
    <message>
        <source>no s&apos;ha pogut llegir el fitxer WAV: %1</source>
        <translation>no s&apos;ha pogut llegir el fitxer WAV: %1</translation>
    </message>
    <message>
        <source>el que ha escrit lame no és un fitxer MP3</source>
        <translation>el que ha escrit lame no és un fitxer MP3</translation>
    </message>
    <message>
        <source>lame no ha avançat en %1 segons i s&apos;ha aturat</source>
        <translation>lame no ha avançat en %1 segons i s&apos;ha aturat</translation>
    </message>
    <message>
        <source>La carpeta %1 conté l&apos;audiollibre de «%2». El vols substituir?

Els seus fitxers aniran a la paperera.</source>
        <translation>La carpeta %1 conté l&apos;audiollibre de «%2». El vols substituir?

Els seus fitxers aniran a la paperera.</translation>
    </message>
    <message>
        <source>La carpeta %1 té fitxers que no són d&apos;aquest text (%2). Els vols substituir?

Aniran a la paperera.</source>
        <translation>La carpeta %1 té fitxers que no són d&apos;aquest text (%2). Els vols substituir?

Aniran a la paperera.</translation>
    </message>
    <message>
        <source>La carpeta %1 conté l&apos;audiollibre de «%2». No s&apos;ha escrit res: tria un altre nom per als fitxers de veu.</source>
        <translation>La carpeta %1 conté l&apos;audiollibre de «%2». No s&apos;ha escrit res: tria un altre nom per als fitxers de veu.</translation>
    </message>
    <message>
        <source>La carpeta %1 conté l&apos;audiollibre d&apos;un altre text. No s&apos;ha escrit res: tria un altre nom per als fitxers de veu.</source>
        <translation>La carpeta %1 conté l&apos;audiollibre d&apos;un altre text. No s&apos;ha escrit res: tria un altre nom per als fitxers de veu.</translation>
    </message>
    <message>
        <source>La carpeta %1 té fitxers que no s&apos;han fet per a aquest text (%2). No s&apos;ha escrit res: tria un altre nom per als fitxers de veu.</source>
        <translation>La carpeta %1 té fitxers que no s&apos;han fet per a aquest text (%2). No s&apos;ha escrit res: tria un altre nom per als fitxers de veu.</translation>
    </message>
    <message>
        <source>No s&apos;ha pogut moure %1 a la paperera (%2). No s&apos;ha substituït res més.</source>
        <translation>No s&apos;ha pogut moure %1 a la paperera (%2). No s&apos;ha substituït res més.</translation>
    </message>
    <message>
        <source>%1; el WAV no s&apos;ha desat perquè ja hi ha un %2</source>
        <translation>%1; el WAV no s&apos;ha desat perquè ja hi ha un %2</translation>
    </message>
    <message>
        <source>No es pot blocar la carpeta %1: %2</source>
        <translation>No es pot blocar la carpeta %1: %2</translation>
    </message>
</context>
<context>
    <name>DocumentReader</name>
    <message>
        <source>El document «%1» està malmès o no és un fitxer %2 vàlid.</source>
        <translation>El document «%1» està malmès o no és un fitxer %2 vàlid.</translation>
    </message>
    <message>
        <source>El document «%1» està protegit amb contrasenya o xifrat i no es pot llegir.</source>
        <translation>El document «%1» està protegit amb contrasenya o xifrat i no es pot llegir.</translation>
    </message>
    <message>
        <source>El document «%1» no conté text per llegir.</source>
        <translation>El document «%1» no conté text per llegir.</translation>
    </message>
    <message>
        <source>El PDF «%1» no té text, només imatges (potser és un document escanejat). Cal passar-lo abans per un programa de reconeixement de text (OCR).</source>
        <translation>El PDF «%1» no té text, només imatges (potser és un document escanejat). Cal passar-lo abans per un programa de reconeixement de text (OCR).</translation>
    </message>
    <message>
        <source>El fitxer «%1» no és un document que Veltrano sàpiga llegir (EPUB, ODT, DOCX, HTML, PDF o text).</source>
        <translation>El fitxer «%1» no és un document que Veltrano sàpiga llegir (EPUB, ODT, DOCX, HTML, PDF o text).</translation>
    </message>
    <message>
        <source>El document «%1» és massa gran: el que cal desempaquetar o el text que en surt passa dels límits de Veltrano, molt per sobre de qualsevol llibre. No s&apos;ha llegit.</source>
        <translation>El document «%1» és massa gran: el que cal desempaquetar o el text que en surt passa dels límits de Veltrano, molt per sobre de qualsevol llibre. No s&apos;ha llegit.</translation>
    </message>
    <message>
        <source>La lectura del document «%1» s&apos;ha interromput.</source>
        <translation>La lectura del document «%1» s&apos;ha interromput.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Motor de veu</source>
        <translation>Motor de veu</translation>
    </message>
    <message>
        <source>La veu que llegeix el text i el converteix en fitxers d&apos;àudio</source>
        <translation>La veu que llegeix el text i el converteix en fitxers d&apos;àudio</translation>
    </message>
    <message>
        <source>Velocitat de lectura</source>
        <translation>Velocitat de lectura</translation>
    </message>
    <message>
        <source>De -10, el més lent, a 10, el més ràpid</source>
        <translation>De -10, el més lent, a 10, el més ràpid</translation>
    </message>
    <message>
        <source>Velocitat actual</source>
        <translation>Velocitat actual</translation>
    </message>
    <message>
        <source>Nom dels fitxers de veu</source>
        <translation>Nom dels fitxers de veu</translation>
    </message>
    <message>
        <source>Nom de la carpeta i dels fitxers que fa la conversió</source>
        <translation>Nom de la carpeta i dels fitxers que fa la conversió</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>El text que es llegeix o es converteix en fitxers d&apos;àudio</source>
        <translation>El text que es llegeix o es converteix en fitxers d&apos;àudio</translation>
    </message>
    <message>
        <source>O&amp;brir. Alt B</source>
        <translation>O&amp;brir. Alt B</translation>
    </message>
    <message>
        <source>Obrir</source>
        <translation>Obrir</translation>
    </message>
    <message>
        <source>Carrega un fitxer de text al quadre de text</source>
        <translation>Carrega un fitxer de text al quadre de text</translation>
    </message>
    <message>
        <source>&amp;Llegir. Alt L</source>
        <translation>&amp;Llegir. Alt L</translation>
    </message>
    <message>
        <source>Llegir</source>
        <translation>Llegir</translation>
    </message>
    <message>
        <source>Llegeix en veu alta el quadre de text</source>
        <translation>Llegeix en veu alta el quadre de text</translation>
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
        <translation>Converteix el text en fitxers WAV</translation>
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
        <translation>Converteix el text en fitxers MP3</translation>
    </message>
    <message>
        <source>&amp;Crèdits. Alt C</source>
        <translation>&amp;Crèdits. Alt C</translation>
    </message>
    <message>
        <source>Crèdits</source>
        <translation>Crèdits</translation>
    </message>
    <message>
        <source>Mostra els crèdits del programa</source>
        <translation>Mostra els crèdits del programa</translation>
    </message>
    <message>
        <source>&amp;Sortir. Alt S</source>
        <translation>&amp;Sortir. Alt S</translation>
    </message>
    <message>
        <source>Sortir</source>
        <translation>Sortir</translation>
    </message>
    <message>
        <source>Surt del programa</source>
        <translation>Surt del programa</translation>
    </message>
    <message>
        <source>Ajuda en català</source>
        <translation>Ajuda en català</translation>
    </message>
    <message>
        <source>Ajuda en castellà</source>
        <translation>Ajuda en castellà</translation>
    </message>
    <message>
        <source>&amp;Velocitat de lectura</source>
        <translation>&amp;Velocitat de lectura</translation>
    </message>
    <message>
        <source>&amp;Opcions</source>
        <translation>&amp;Opcions</translation>
    </message>
    <message>
        <source>Més ràpid</source>
        <translation>Més ràpid</translation>
    </message>
    <message>
        <source>Més lent</source>
        <translation>Més lent</translation>
    </message>
    <message>
        <source>Només un únic fitxer wav o mp3</source>
        <translation>Només un únic fitxer wav o mp3</translation>
    </message>
    <message>
        <source>Un fitxer per capítol</source>
        <translation>Un fitxer per capítol</translation>
    </message>
    <message>
        <source>Tria el mo&amp;tor de veu:</source>
        <translation>Tria el mo&amp;tor de veu:</translation>
    </message>
    <message>
        <source>Veloc&amp;itat de lectura:</source>
        <translation>Veloc&amp;itat de lectura:</translation>
    </message>
    <message>
        <source>Nom dels &amp;fitxers de veu:</source>
        <translation>Nom dels &amp;fitxers de veu:</translation>
    </message>
    <message>
        <source>Ajuda en anglès</source>
        <translation>Ajuda en anglès</translation>
    </message>
    <message>
        <source>Lle&amp;ngua</source>
        <translation>Lle&amp;ngua</translation>
    </message>
    <message>
        <source>No hi ha cap veu instal·lada. Per instal·lar les veus d&apos;eSpeak NG, obriu un terminal i escriviu «sudo apt-get install espeak-ng-data»; després torneu a obrir el programa.</source>
        <translation>No hi ha cap veu instal·lada. Per instal·lar les veus d&apos;eSpeak NG, obriu un terminal i escriviu «sudo apt-get install espeak-ng-data»; després torneu a obrir el programa.</translation>
    </message>
</context>
<context>
    <name>Playlist</name>
    <message>
        <source>No s&apos;ha pogut desar la llista de reproducció %1: %2</source>
        <translation>No s&apos;ha pogut desar la llista de reproducció %1: %2</translation>
    </message>
</context>
<context>
    <name>HandOver</name>
    <message>
        <source>No hi ha cap còpia de Veltrano que escolti.</source>
        <translation>No hi ha cap còpia de Veltrano que escolti.</translation>
    </message>
    <message>
        <source>La còpia de Veltrano en marxa no ha respost.</source>
        <translation>La còpia de Veltrano en marxa no ha respost.</translation>
    </message>
    <message>
        <source>%1 és una carpeta, no un fitxer; no s&apos;ha obert.</source>
        <translation>%1 és una carpeta, no un fitxer; no s&apos;ha obert.</translation>
    </message>
    <message>
        <source>%1 no és un fitxer normal (és un FIFO, un sòcol o un dispositiu); no s&apos;ha obert.</source>
        <translation>%1 no és un fitxer normal (és un FIFO, un sòcol o un dispositiu); no s&apos;ha obert.</translation>
    </message>
    <message>
        <source>El camí «%1» no és vàlid.</source>
        <translation>El camí «%1» no és vàlid.</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Veltrano ja és en marxa i no ha pres el fitxer %1: %2</source>
        <translation>Veltrano ja és en marxa i no ha pres el fitxer %1: %2</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>no hi tens permís d&apos;escriptura</source>
        <translation>no hi tens permís d&apos;escriptura</translation>
    </message>
    <message>
        <source>el disc és ple</source>
        <translation>el disc és ple</translation>
    </message>
    <message>
        <source>el disc només es pot llegir</source>
        <translation>el disc només es pot llegir</translation>
    </message>
    <message>
        <source>una part del camí és un fitxer, no una carpeta</source>
        <translation>una part del camí és un fitxer, no una carpeta</translation>
    </message>
    <message>
        <source>ja hi ha un fitxer amb aquest nom, no una carpeta</source>
        <translation>ja hi ha un fitxer amb aquest nom, no una carpeta</translation>
    </message>
    <message>
        <source>hi ha una carpeta amb aquest nom</source>
        <translation>hi ha una carpeta amb aquest nom</translation>
    </message>
    <message>
        <source>la carpeta on s&apos;havia de fer no existeix</source>
        <translation>la carpeta on s&apos;havia de fer no existeix</translation>
    </message>
    <message>
        <source>el nom és massa llarg</source>
        <translation>el nom és massa llarg</translation>
    </message>
    <message>
        <source>error de lectura o escriptura al disc</source>
        <translation>error de lectura o escriptura al disc</translation>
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
        <translation>El text %1 és massa gran: passa de %2 MB, més del que es pot convertir d&apos;una vegada amb la memòria d&apos;aquest ordinador.</translation>
    </message>
</context>
<context>
    <name>veltrano::MainWindow</name>
    <message>
        <source>Llibres EPUB (*.epub)</source>
        <translation>Llibres EPUB (*.epub)</translation>
    </message>
    <message>
        <source>Documents de text d&apos;OpenDocument (*.odt)</source>
        <translation>Documents de text d&apos;OpenDocument (*.odt)</translation>
    </message>
    <message>
        <source>Documents de Word (*.docx)</source>
        <translation>Documents de Word (*.docx)</translation>
    </message>
    <message>
        <source>Pàgines web (*.html *.htm *.xhtml)</source>
        <translation>Pàgines web (*.html *.htm *.xhtml)</translation>
    </message>
    <message>
        <source>Documents PDF (*.pdf)</source>
        <translation>Documents PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Fitxers de text (*.txt)</source>
        <translation>Fitxers de text (*.txt)</translation>
    </message>
    <message>
        <source>Textos de Veltrano (*.veltrano)</source>
        <translation>Textos de Veltrano (*.veltrano)</translation>
    </message>
    <message>
        <source>Tots els documents (%1)</source>
        <translation>Tots els documents (%1)</translation>
    </message>
    <message>
        <source>Tots els fitxers (*)</source>
        <translation>Tots els fitxers (*)</translation>
    </message>
    <message>
        <source>El fitxer %1 és massa gran per a la memòria d&apos;aquest ordinador. No s&apos;ha carregat.</source>
        <translation>El fitxer %1 és massa gran per a la memòria d&apos;aquest ordinador. No s&apos;ha carregat.</translation>
    </message>
    <message>
        <source>El fitxer %1 no sembla un text: té caràcters nuls o és gairebé tot caràcters de control. Si el carregues, es llegirà com a soroll.

El vols carregar igualment?</source>
        <translation>El fitxer %1 no sembla un text: té caràcters nuls o és gairebé tot caràcters de control. Si el carregues, es llegirà com a soroll.

El vols carregar igualment?</translation>
    </message>
    <message>
        <source>El fitxer %1 no és un text: té caràcters nuls o és gairebé tot caràcters de control. No s&apos;ha convertit res.</source>
        <translation>El fitxer %1 no és un text: té caràcters nuls o és gairebé tot caràcters de control. No s&apos;ha convertit res.</translation>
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
<context>
    <name>veltrano::Speech</name>
    <message>
        <source>Cannot read aloud: the sound server (PulseAudio) cannot be reached (%1).</source>
        <translation>No es pot llegir en veu alta: no s&apos;arriba al servidor de so (PulseAudio) (%1).</translation>
    </message>
    <message>
        <source>The speech engine (eSpeak NG) cannot be started: %1</source>
        <translation>No es pot engegar el motor de veu (eSpeak NG): %1</translation>
    </message>
    <message>
        <source>The speech engine (eSpeak NG) has no voices installed.</source>
        <translation>El motor de veu (eSpeak NG) no té cap veu instal·lada.</translation>
    </message>
    <message>
        <source>Unknown voice &quot;%1&quot;.</source>
        <translation>Veu desconeguda: &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>S&apos;ha cancel·lat.</source>
        <translation>S&apos;ha cancel·lat.</translation>
    </message>
    <message>
        <source>Cannot speak into the sound file: it is not open.</source>
        <translation>No es pot parlar dins del fitxer de so: no està obert.</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) cannot be started: %1</source>
        <translation>No es pot engegar la veu catalana (Festival): %1</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) stopped unexpectedly (%1).</source>
        <translation>La veu catalana (Festival) s&apos;ha aturat inesperadament (%1).</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) could not speak the text: %1</source>
        <translation>La veu catalana (Festival) no ha pogut dir el text: %1</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) did not start in time.</source>
        <translation>La veu catalana (Festival) no s&apos;ha engegat a temps.</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) did not respond for %1 seconds and has been stopped.</source>
        <translation>La veu catalana (Festival) no ha respost durant %1 segons i s&apos;ha aturat.</translation>
    </message>
</context>
<context>
    <name>veltrano::ProgressWindow</name>
    <message>
        <source>S&apos;està cancel·lant…</source>
        <translation>S&apos;està cancel·lant…</translation>
    </message>
    <message>
        <source>La conversió ha acabat.</source>
        <translation>La conversió ha acabat.</translation>
    </message>
    <message>
        <source>En espera: %1</source>
        <translation>En espera: %1</translation>
    </message>
    <message>
        <source>S&apos;està escrivint: %1</source>
        <translation>S&apos;està escrivint: %1</translation>
    </message>
    <message>
        <source>%1% fet</source>
        <translation>%1% fet</translation>
    </message>
    <message>
        <source>, en queden uns %1</source>
        <translation>, en queden uns %1</translation>
    </message>
    <message>
        <source>Temps: %1</source>
        <translation>Temps: %1</translation>
    </message>
    <message>
        <source>Peça %1 de %2</source>
        <translation>Peça %1 de %2</translation>
    </message>
    <message>
        <source>Convertint «%1»</source>
        <translation>Convertint «%1»</translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
    <message>
        <source>Veltrano -  Treballant</source>
        <translation>Veltrano -  Treballant</translation>
    </message>
    <message>
        <source>Progrés de la conversió</source>
        <translation>Progrés de la conversió</translation>
    </message>
    <message>
        <source>Cancel·la</source>
        <translation>Cancel·la</translation>
    </message>
</context>
<context>
    <name>veltrano::MainWindow</name>
    <message>
        <source>Obre la carpeta</source>
        <translation>Obre la carpeta</translation>
    </message>
    <message>
        <source>Carpeta: %1
Fitxers: %2
Durada total: %3</source>
        <translation>Carpeta: %1
Fitxers: %2
Durada total: %3</translation>
    </message>
    <message>
        <source>Conversió cancel·lada. Fitxers escrits: %1.
Carpeta: %2</source>
        <translation>Conversió cancel·lada. Fitxers escrits: %1.
Carpeta: %2</translation>
    </message>
</context>
</TS>
