// The font's life: reading the .fnb file, checked against its size, and the page textures, made
// at Init when the device is ready and again after every device loss.
#include "render/text/Fuente.h"

#include <cstdarg>
#include <cstdio>

#include "base/Fichero.h"
#include "render/device/RenderDevice.h"
#include "render/device/Textura.h"
#include "render/textures/CreadorTexturas.h"
#include "render/textures/GestorTexturas.h"

namespace {

// These sizes mirror the records in the file and feed the checks made with Quedan: a pair is two
// uint16, a glyph eight int32 and a page header two int32.
constexpr int32_t kBytesPar = 4;
constexpr int32_t kBytesGlifo = 32;
constexpr int32_t kBytesCabeceraPagina = 8;
constexpr int32_t kBytesPixel = 4;
// No device takes a wider or taller texture; the bound also keeps a page's byte count in range.
constexpr int32_t kLadoMaximoPagina = 65536;

// A device being restored is still marked lost, but already has its 3D device to make pages on.
bool DispositivoListo(const CRenderDevice* renderDevice) {
    // The order matters: the null test guards the two calls after it.
    return renderDevice != nullptr && renderDevice->IsInit() &&
           renderDevice->DarDispositivo() != nullptr;
}

}  // namespace

void CFuente::TCierreFichero::operator()(CFichero* abierto) const {
    CerrarFichero(abierto);
}

CFuente::CFuente() = default;

CFuente::~CFuente() {
    // Unregisters from the device, so it holds no pointer to a destroyed font.
    End();
}

int32_t CFuente::Cargar(const char* nombre, bool conPaginas32, CRenderDevice* dispositivo,
                        plat::GfxSystem* directDraw) {
    CFichero* abierto = AbrirFichero(nombre, FICHERO_LECTURA_BINARIA);
    if (abierto == nullptr) {
        // A failed open returns before Init, so a font loaded earlier stays usable; only the error
        // text changes.
        error = std::string(nombre != nullptr ? nombre : "") + ": no se pudo abrir";
        return 1;
    }
    const int32_t resultado = Init(abierto, conPaginas32, dispositivo, directDraw);
    // Init works on a duplicate of this handle, so closing it here leaves the font's own one open
    // for later page reloads.
    CerrarFichero(abierto);
    return resultado;
}

int32_t CFuente::Init(CFichero* abierto, bool conPaginas32, CRenderDevice* dispositivo,
                      plat::GfxSystem* directDraw) {
    // Initialising again first drops the previous font and its registration. This does nothing
    // after a failed Init, which has already emptied itself.
    End();
    error.clear();
    fichero.reset(DuplicarFichero(abierto));
    if (fichero == nullptr || dispositivo == nullptr) {
        // The message is built by hand because Fallar takes the name from fichero, which may be
        // null here.
        error = std::string(abierto != nullptr ? abierto->DarNombre() : "") +
                (fichero == nullptr ? ": no se pudo abrir otra vez" : ": sin dispositivo");
        Vaciar();
        return 1;
    }
    paginas32 = conPaginas32;
    renderDevice = dispositivo;
    creador = std::make_unique<CCreadorTexturas>();
    // An unbound creator only puts the pages off until the device's restore.
    (void)creador->Init(renderDevice, directDraw);
    // Only the tables are read here; each page just gets its size, its file position and an empty
    // texture object for CargarPaginas to fill.
    if (!Leer()) {
        Vaciar();
        return 1;
    }
    const bool paginasHechas = CargarPaginas() == 0;
    // Registration comes last and is skipped when the pages failed, so no failure path has to
    // unregister. Fallar must run before Vaciar, which closes the file whose name it quotes.
    if (!paginasHechas || renderDevice->RegistrarRecurso(this) != 0) {
        Fallar("%s", paginasHechas ? "ya estaba registrada en el dispositivo"
                                   : "no se pudieron crear las texturas de las paginas");
        Vaciar();
        return 1;
    }
    // Set only once registered, because End takes this flag to mean that there is a registration
    // to remove.
    iniciado = true;
    return 0;
}

// Unregisters before Vaciar, which clears the device pointer needed for it. A second call finds
// the flag down and returns.
void CFuente::End() {
    if (!iniciado) {
        return;
    }
    (void)renderDevice->QuitarRecurso(this);
    Vaciar();
    iniciado = false;
}

// Leaves the error text alone, so a failed Init can empty the font and DarError still tells why.
void CFuente::Vaciar() {
    paginas.clear();
    creador.reset();
    fichero.reset();
    indice.clear();
    glifos.clear();
    avanceEspacio = 0;
    altoLinea = 0;
    renderDevice = nullptr;
}

void CFuente::Liberar() {
    // Only the contents of the textures go. The CTextura objects stay, so pointers given by
    // DarTexturaPagina remain valid until the font is emptied.
    for (TPagina& pagina : paginas) {
        pagina.textura->Liberar();
    }
    if (creador != nullptr) {
        creador->End();
    }
}

int32_t CFuente::Restaurar(CRenderDevice& dispositivo, plat::GfxSystem& directDraw) {
    if (!iniciado) {
        return 0;
    }
    // Liberar ended the creator, so it is bound again before the pages are read back from the
    // file. A failure here returns 1 but leaves the font initialised and registered.
    renderDevice = &dispositivo;
    (void)creador->Init(renderDevice, &directDraw);
    return CargarPaginas();
}

const TGlifoFuente* CFuente::DarGlifo(uint32_t caracter) const {
    // Before Init the index is empty, so every character gives null. Afterwards it has 65536
    // entries, and ComprobarIndice has proved that each non-negative one is a real glyph.
    if (caracter >= indice.size() || indice[caracter] < 0) {
        return nullptr;
    }
    return &glifos[size_t(indice[caracter])];
}

CTextura* CFuente::DarTexturaPagina(int32_t pagina) const {
    if (pagina < 0 || pagina >= DarNumPaginas()) {
        return nullptr;
    }
    return paginas[size_t(pagina)].textura.get();
}

// Reading ----------------------------------------------------------------------------------------

bool CFuente::Fallar(const char* formato, ...) {
    char texto[256];
    va_list argumentos;
    va_start(argumentos, formato);
    // Cuts the message to 255 characters. The result is false in every case, so that a reader can
    // end with "return Fallar(...)".
    std::vsnprintf(texto, sizeof(texto), formato, argumentos);
    va_end(argumentos);
    error = std::string(fichero->DarNombre()) + ": " + texto;
    return false;
}

bool CFuente::Quedan(int64_t bytes, const char* que) {
    const int64_t tamano = fichero->DarTamano();
    const int64_t posicion = fichero->DarPosicion();
    // Unknown (negative) sizes or positions count as a lack of bytes. Subtracting keeps the sum of
    // position and request from overflowing: at byte 96 of a 100-byte file, a request for 8 fails
    // because 4 < 8.
    if (tamano >= 0 && posicion >= 0 && tamano - posicion >= bytes) {
        return true;
    }
    return Fallar("el fichero acaba antes de %s", que);
}

bool CFuente::Leer() {
    // The font may begin at a position other than 0; this is where to return when the mark is
    // absent.
    const int64_t origen = fichero->DarPosicion();
    indice.assign(kNumCaracteres, -1);
    // The size test comes first so that the mark is read only when four bytes exist. Without the
    // mark those bytes are already the first glyph number of the older form, hence the move back.
    const bool conMarca = fichero->DarTamano() - origen >= 4 &&
                          static_cast<uint32_t>(fichero->LeerEntero()) == kMarcaFnb;
    if (!conMarca && fichero->Posicionar(origen, FICHERO_DESDE_INICIO)) {
        return Fallar("no se pudo volver a su principio");
    }
    // The short-circuit order is the file's order, since each step reads from where the previous
    // one stopped.
    if (!(conMarca ? LeerIndice() : LeerIndiceAntiguo()) || !LeerGlifos() ||
        !Quedan(2 * 4, "el espacio y el alto de linea")) {
        return false;
    }
    avanceEspacio = fichero->LeerEntero();
    altoLinea = fichero->LeerEntero();
    // The cross checks wait until the end because the index comes before the glyph count, and the
    // glyphs before the page count.
    return LeerPaginas() && ComprobarIndice() && ComprobarGlifos();
}

bool CFuente::LeerIndice() {
    if (!Quedan(2 * 4, "el numero de pares")) {
        return false;
    }
    (void)fichero->LeerEntero();  // not used
    const uint32_t numPares = static_cast<uint32_t>(fichero->LeerEntero());
    // The product is taken in 64 bits: the largest count, 4294967295, asks for 17179869180 bytes
    // and is refused instead of wrapping to a small number.
    if (!Quedan(int64_t(numPares) * kBytesPar, "sus pares de caracter y glifo")) {
        return false;
    }
    for (uint32_t i = 0; i < numPares; i++) {
        const uint16_t caracter = fichero->LeerWord();
        // A 16-bit character cannot fall outside the 65536 entries. When a character is repeated,
        // the last pair wins.
        indice[caracter] = fichero->LeerWord();
    }
    return true;
}

bool CFuente::LeerIndiceAntiguo() {
    if (!Quedan(int64_t(kNumCaracteresFormaAntigua) * 4, "los glifos de los caracteres 0 a 255")) {
        return false;
    }
    for (int32_t caracter = 0; caracter < kNumCaracteresFormaAntigua; caracter++) {
        // These are signed, so the file itself may give -1 for a character with no glyph; other
        // bad values are caught by ComprobarIndice.
        indice[size_t(caracter)] = fichero->LeerEntero();
    }
    return true;
}

bool CFuente::LeerGlifos() {
    if (!Quedan(4, "el numero de glifos")) {
        return false;
    }
    const int32_t numGlifos = fichero->LeerEntero();
    if (numGlifos < 0) {
        return Fallar("numero de glifos %d", numGlifos);
    }
    // Checked before the resize, so a damaged count cannot ask for more glyphs than the file could
    // hold: 3 glyphs need 96 bytes.
    if (!Quedan(int64_t(numGlifos) * kBytesGlifo, "sus glifos")) {
        return false;
    }
    glifos.resize(size_t(numGlifos));
    for (TGlifoFuente& glifo : glifos) {
        // The list follows the order of the fields in the file, not that of a memory copy;
        // reordering it would change the format read.
        for (int32_t* campo : {&glifo.x, &glifo.y, &glifo.ancho, &glifo.alto, &glifo.avance,
                               &glifo.pagina, &glifo.offsetX, &glifo.offsetY}) {
            *campo = fichero->LeerEntero();
        }
    }
    return true;
}

bool CFuente::LeerPaginas() {
    if (!Quedan(4, "el numero de paginas")) {
        return false;
    }
    const int32_t numPaginas = fichero->LeerEntero();
    if (numPaginas < 0) {
        return Fallar("numero de paginas %d", numPaginas);
    }
    // A lower bound that counts headers alone, enough to limit the resize. The loop checks each
    // header again because the pixels before it have used up bytes.
    if (!Quedan(int64_t(numPaginas) * kBytesCabeceraPagina, "sus paginas")) {
        return false;
    }
    paginas.resize(size_t(numPaginas));
    for (int32_t i = 0; i < numPaginas; i++) {
        TPagina& pagina = paginas[size_t(i)];
        if (!Quedan(kBytesCabeceraPagina, "la medida de una pagina")) {
            return false;
        }
        pagina.ancho = fichero->LeerEntero();
        pagina.alto = fichero->LeerEntero();
        if (pagina.ancho <= 0 || pagina.alto <= 0 || pagina.ancho > kLadoMaximoPagina ||
            pagina.alto > kLadoMaximoPagina) {
            return Fallar("la pagina %d mide %d x %d", i, pagina.ancho, pagina.alto);
        }
        // With both sides at most 65536 this reaches 17179869184, which needs the 64 bits. A 256 x
        // 128 page takes 131072.
        const int64_t bytes = int64_t(pagina.ancho) * pagina.alto * kBytesPixel;
        if (!Quedan(bytes, "los pixeles de una pagina")) {
            return false;
        }
        // Remembers where the pixels start and jumps over them; CargarPagina comes back here at
        // Init and after each device loss.
        pagina.posicion = fichero->DarPosicion();
        pagina.textura = std::make_unique<CTextura>();
        if (fichero->Posicionar(pagina.posicion + bytes, FICHERO_DESDE_INICIO)) {
            return Fallar("no se pudo saltar la pagina %d", i);
        }
    }
    return true;
}

bool CFuente::ComprobarIndice() {
    for (size_t caracter = 0; caracter < indice.size(); caracter++) {
        // -1 is the one negative allowed. DarGlifo relies on this check to index the glyphs
        // without testing the upper bound.
        if (indice[caracter] < -1 || indice[caracter] >= DarNumGlifos()) {
            return Fallar("el caracter %zu usa el glifo %d y la fuente tiene %d", caracter,
                          indice[caracter], DarNumGlifos());
        }
    }
    return true;
}

bool CFuente::ComprobarGlifos() {
    for (size_t i = 0; i < glifos.size(); i++) {
        // Drawing indexes the pages with this number unchecked, so a font that has glyphs but no
        // pages is rejected too.
        if (glifos[i].pagina < 0 || glifos[i].pagina >= DarNumPaginas()) {
            return Fallar("el glifo %zu usa la pagina %d y la fuente tiene %d", i,
                          glifos[i].pagina, DarNumPaginas());
        }
    }
    return true;
}

// Pages ------------------------------------------------------------------------------------------

int32_t CFuente::CargarPaginas() {
    // Returning 0 lets Init succeed without a ready device; Restaurar then makes the pages.
    // Leaving early when there are none also avoids setting a category that no page would use.
    if (creador == nullptr || !creador->EstaIniciado() || !DispositivoListo(renderDevice) ||
        paginas.empty()) {
        return 0;
    }
    // Counted as font memory: the category holds for the next texture made, the first page.
    DarGestorTexturas()->PonerCategoria(TEXTURA_FONT);
    for (TPagina& pagina : paginas) {
        // Stops at the first failure and leaves the earlier pages made; Init then discards them
        // through Vaciar.
        if (CargarPagina(pagina) != 0) {
            return 1;
        }
    }
    return 0;
}

int32_t CFuente::CargarPagina(TPagina& pagina) {
    const uint32_t ancho = uint32_t(pagina.ancho);
    const uint32_t alto = uint32_t(pagina.alto);
    std::vector<uint8_t> pixeles(size_t(ancho) * alto * kBytesPixel);
    // The whole page is read before any texture is made, and a short read counts as a failure.
    if (fichero->Posicionar(pagina.posicion, FICHERO_DESDE_INICIO) ||
        fichero->Leer(pixeles.data(), 1, pixeles.size()) != pixeles.size()) {
        return 1;
    }
    CTextura* textura = pagina.textura.get();
    if (creador->CrearTextura(ancho, alto, paginas32, true, false, textura, 0, 1) != 0) {
        return 1;
    }
    // The 32 is the depth of the file's pixels, four bytes each, whatever paginas32 asked for the
    // texture. The buffer dies on return, which is why a restore needs the file.
    return creador->CargarPixeles(ancho, alto, 32, pixeles.data(), textura);
}
