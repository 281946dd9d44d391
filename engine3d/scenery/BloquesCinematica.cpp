/*
 * Parses the three kinds of block of a cinematic into pictures, objects with their sub-meshes, and
 * animation tracks, and evaluates the position tracks and material flags used to play them. Each
 * public reader puts a CLectorAgua over the block and hands it down through the helpers, which
 * consume fields strictly in stored order, so a skipped or reordered read would shift everything
 * after it. The first failure travels up as false, and the output may then be partly filled.
 * Textures are needed before objects, whose sub-meshes point at them, and objects before animation
 * blocks, whose vertex tracks are checked against them.
 */
#include "engine3d/scenery/BloquesCinematica.h"

#include <algorithm>
#include <cmath>

#include "engine3d/water/LectorAgua.h"
#include "render/device/Textura.h"

namespace {

// Sizes in bytes as stored in the block. Several serve as the least an element can take when its
// count is read, so they must follow the layout, not the structs in memory.
constexpr size_t kTamNombreTextura = 32;
constexpr size_t kTamCabeceraImagen = 12;
constexpr size_t kAntesNombreObjeto = 10;
// A position of 12 bytes, the 12 skipped as kHuecoVertice, and 12 of colour, u and v.
constexpr size_t kTamVertice = 36;
constexpr size_t kHuecoVertice = 12;
// The four leading int32 fields; the indices and the closing int32 come on top, so this is a lower
// bound.
constexpr size_t kTamCabeceraSubmalla = 16;
// Three int32 fields and two corners of three floats: 12 + 24 = 36.
constexpr size_t kTamCabeceraPista = 36;
constexpr size_t kTamClavePosicion = 16;
// Without a texture a sub-mesh is drawn opaque and untextured.
constexpr uint32_t kFlagsSinTextura = 0x21;

// The bytes of a picture of that size, when its depth is whole bytes.
bool TamanoImagen(const TImagenCinematica& imagen, uint64_t* bytes) {
    // Depths such as 15 bits are refused because the size is worked out in whole bytes per pixel:
    // 64 x 32 at 24 bits is 64 * 32 * 3 = 6144 bytes.
    if (imagen.bits == 0 || imagen.bits % 8 != 0) {
        return false;
    }
    *bytes = uint64_t(imagen.ancho) * imagen.alto * (imagen.bits / 8);
    return true;
}

bool LeerImagen(CLectorAgua& lector, TImagenCinematica* imagen) {
    int32_t ancho = 0, alto = 0, bits = 0;
    uint64_t bytes = 0;
    // The fields are read as signed and must be positive before they are turned into unsigned,
    // otherwise a negative width would become a huge one.
    if (!lector.LeerI32(&ancho) || !lector.LeerI32(&alto) || !lector.LeerI32(&bits) ||
        ancho <= 0 || alto <= 0 || bits <= 0) {
        return false;
    }
    *imagen = {uint32_t(ancho), uint32_t(alto), uint32_t(bits), nullptr};
    if (!TamanoImagen(*imagen, &bytes) || bytes > lector.DarRestante()) {
        return false;
    }
    // Taken before the skip, so it points at the first pixel. Nothing is copied: the block's
    // memory must outlive the picture.
    imagen->pixeles = lector.DarActual();
    return lector.Saltar(size_t(bytes));
}

bool LeerVertices(CLectorAgua& lector, TMallaAnimada* objeto) {
    int32_t n = 0;
    if (!lector.LeerCuenta(&n, kTamVertice)) {
        return false;
    }
    objeto->numVertices = n;
    // Positions and colours are parallel arrays: entry i of both belongs to vertex i.
    objeto->posiciones.resize(size_t(n));
    objeto->colores.resize(size_t(n));
    for (int32_t i = 0; i < n; i++) {
        TColorTextura& atributos = objeto->colores[size_t(i)];
        if (!lector.LeerPunto(&objeto->posiciones[size_t(i)]) || !lector.Saltar(kHuecoVertice) ||
            !lector.LeerU32(&atributos.color) || !lector.LeerFloat(&atributos.u) ||
            !lector.LeerFloat(&atributos.v)) {
            return false;
        }
    }
    return true;
}

// A sub-mesh whose vertices follow those of the sub-meshes before it; its indices count from its
// own first vertex and must stay among its vertices.
bool LeerSubmalla(CLectorAgua& lector, const std::vector<CTextura*>& texturas,
                  int32_t primerVertice, int32_t verticesObjeto, TSubmallaAnimada* submalla) {
    int32_t textura = 0, tipoMaterial = 0, vertices = 0, numIndices = 0, guardado = 0;
    // The vertex limit is tested by subtraction, so no sum can overflow: in an object of 100
    // vertices, a sub-mesh starting at 60 may have up to 40. A texture of -1 is valid and means
    // none.
    if (!lector.LeerI32(&textura) || !lector.LeerI32(&tipoMaterial) ||
        !lector.LeerI32(&vertices) || !lector.LeerCuenta(&numIndices, sizeof(uint16_t)) ||
        vertices < 0 || vertices > verticesObjeto - primerVertice || textura < -1 ||
        textura >= int32_t(texturas.size())) {
        return false;
    }
    submalla->primerVertice = primerVertice;
    submalla->numVertices = vertices;
    submalla->indices.resize(size_t(numIndices));
    for (uint16_t& indice : submalla->indices) {
        // A sub-mesh without vertices can therefore have no indices either.
        if (!lector.LeerU16(&indice) || indice >= vertices) {
            return false;
        }
    }
    // Without a texture the material kind is read but has no effect.
    submalla->estado = textura < 0
                           ? TEstadoRender{nullptr, nullptr, kFlagsSinTextura}
                           : TEstadoRender{texturas[size_t(textura)], nullptr,
                                           FlagsMaterialCinematica(tipoMaterial)};
    // The value is dropped, but it must be consumed for the next sub-mesh to start at its own
    // first field.
    return lector.LeerI32(&guardado);
}

bool LeerObjeto(CLectorAgua& lector, const std::vector<CTextura*>& texturas,
                TMallaAnimada* objeto) {
    char nombre[kTamNombrePBA];
    float radioCuadrado = 0.0f;
    if (!lector.Saltar(kAntesNombreObjeto) || !lector.Leer(nombre, sizeof nombre) ||
        !lector.LeerPunto(&objeto->centro) || !lector.LeerFloat(&radioCuadrado) ||
        !LeerVertices(lector, objeto)) {
        return false;
    }
    objeto->nombre.Poner(nombre);
    // A negative square is damage, not an imaginary radius.
    objeto->radio = std::sqrt(std::max(radioCuadrado, 0.0f));
    int32_t numSubmallas = 0;
    if (!lector.LeerCuenta(&numSubmallas, kTamCabeceraSubmalla)) {
        return false;
    }
    objeto->submallas.resize(size_t(numSubmallas));
    // The running sum places each sub-mesh after the previous ones: counts of 30 and 20 start at 0
    // and 30. LeerSubmalla has already limited each count to what remains, so the sum stays within
    // numVertices.
    int32_t primero = 0;
    for (TSubmallaAnimada& submalla : objeto->submallas) {
        if (!LeerSubmalla(lector, texturas, primero, objeto->numVertices, &submalla)) {
            return false;
        }
        primero += submalla.numVertices;
    }
    return true;
}

// The keys of a vertex track, each a time and f x 3 position bytes.
bool LeerClavesVertices(CLectorAgua& lector, int32_t numClaves, TPistaVertices* pista) {
    // A key is its int32 time plus three bytes per vertex: 34 bytes for 10 vertices. The total is
    // compared with what is left before the arrays grow, so a damaged count cannot ask for a huge
    // allocation.
    const uint64_t porClave = 4 + uint64_t(pista->numVertices) * 3;
    if (uint64_t(numClaves) * porClave > lector.DarRestante()) {
        return false;
    }
    const size_t bytesClave = size_t(pista->numVertices) * 3;
    pista->numerosFrame.resize(size_t(numClaves));
    pista->bytes.resize(size_t(numClaves) * bytesClave);
    for (int32_t k = 0; k < numClaves; k++) {
        // The key's time goes to numerosFrame and its bytes to the slot that DarFrame(k) returns.
        if (!lector.LeerI32(&pista->numerosFrame[size_t(k)]) ||
            !lector.Leer(pista->bytes.data() + size_t(k) * bytesClave, bytesClave)) {
            return false;
        }
    }
    return true;
}

// The object is null for a track beyond the last object, and then there is no vertex count to
// compare. A track without keys may also state another count, since it has no positions to draw.
bool LeerPistaVertices(CLectorAgua& lector, const TMallaAnimada* objeto, TPistaVertices* pista) {
    int32_t numClaves = 0;
    if (!lector.Saltar(4) || !lector.LeerI32(&numClaves) || !lector.LeerI32(&pista->numVertices) ||
        numClaves < 0 || pista->numVertices < 0 || !lector.LeerPunto(&pista->minimo) ||
        !lector.LeerPunto(&pista->maximo)) {
        return false;
    }
    // The track's vertices are its object's: a track of another size would draw out of bounds.
    if (objeto && numClaves > 0 && pista->numVertices != objeto->numVertices) {
        return false;
    }
    // One step of a byte per axis: corners 10 and 61 give 51 / 255 = 0.2, so byte 0 lands on the
    // lower corner and 255 on the upper.
    pista->escala = CrearVector3((pista->maximo.x - pista->minimo.x) / 255.0f,
                                 (pista->maximo.y - pista->minimo.y) / 255.0f,
                                 (pista->maximo.z - pista->minimo.z) / 255.0f);
    return LeerClavesVertices(lector, numClaves, pista);
}

bool LeerPistaPosicion(CLectorAgua& lector, TPistaPosicion* pista) {
    int32_t numClaves = 0;
    if (!lector.LeerCuenta(&numClaves, kTamClavePosicion)) {
        return false;
    }
    pista->claves.resize(size_t(numClaves));
    for (TClavePosicion& clave : pista->claves) {
        if (!lector.LeerI32(&clave.tiempo) || !lector.LeerPunto(&clave.posicion)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Finds the last key at or before the time and moves in proportion towards the next: with x = 0 at
// 1000 and x = 10 at 2000, time 1250 gives g = 0.25 and x = 2.5.
TVector3 TPistaPosicion::Evaluar(int32_t tiempo) const {
    if (claves.empty()) {
        return TVector3{};
    }
    const auto despues = std::upper_bound(
        claves.begin(), claves.end(), tiempo,
        [](int32_t t, const TClavePosicion& clave) { return t < clave.tiempo; });
    const size_t i = despues == claves.begin() ? 0 : size_t(despues - claves.begin()) - 1;
    const TClavePosicion& clave = claves[i];
    // Holds the first key's position before the track starts and the last key's after it ends.
    if (tiempo <= clave.tiempo || i + 1 == claves.size()) {
        return clave.posicion;
    }
    const TClavePosicion& siguiente = claves[i + 1];
    // Keys out of order give no span to move along.
    if (siguiente.tiempo <= clave.tiempo) {
        return clave.posicion;
    }
    // The differences are taken in 64 bits before becoming floats: two int32 times far apart could
    // overflow, and large times would lose milliseconds if converted first.
    const float g = float(int64_t(tiempo) - clave.tiempo) /
                    float(int64_t(siguiente.tiempo) - clave.tiempo);
    const TVector3& a = clave.posicion;
    const TVector3& b = siguiente.posicion;
    return CrearVector3(a.x + (b.x - a.x) * g, a.y + (b.y - a.y) * g, a.z + (b.z - a.z) * g);
}

// Kinds other than 1, 2 and 3, negative ones included, share the default word.
uint32_t FlagsMaterialCinematica(int32_t tipoMaterial) {
    switch (tipoMaterial) {
    case 1:
        return 0x10022;
    case 2:
        return 0x210021;
    case 3:
        return 0x80010022;
    default:
        return 0x10021;
    }
}

bool LeerTexturasCinematica(const uint8_t* datos, uint32_t tamano,
                            std::vector<TImagenCinematica>* imagenes) {
    CLectorAgua lector(datos, tamano);
    int32_t n = 0;
    // The count is read against 44 bytes per picture, a name and a header. All the names come
    // before the first picture, so they are skipped in one go.
    if (!datos || !lector.LeerCuenta(&n, kTamNombreTextura + kTamCabeceraImagen) ||
        !lector.Saltar(size_t(n) * kTamNombreTextura)) {
        return false;
    }
    // Replaces whatever the list held, so a block with no pictures leaves it empty and still
    // succeeds.
    imagenes->assign(size_t(n), TImagenCinematica{});
    for (TImagenCinematica& imagen : *imagenes) {
        if (!LeerImagen(lector, &imagen)) {
            return false;
        }
    }
    return true;
}

bool LeerObjetosCinematica(const uint8_t* datos, uint32_t tamano,
                           const std::vector<CTextura*>& texturas,
                           std::vector<TMallaAnimada>* objetos) {
    CLectorAgua lector(datos, tamano);
    // The least an object can take: the skipped bytes, the name, 16 for the centre and squared
    // radius, and the counts of vertices and sub-meshes. With the format's 32-byte name that is
    // 66.
    constexpr size_t kMinimoObjeto = kAntesNombreObjeto + kTamNombrePBA + 16 + 4 + 4;
    int32_t n = 0;
    if (!datos || !lector.LeerCuenta(&n, kMinimoObjeto)) {
        return false;
    }
    objetos->assign(size_t(n), TMallaAnimada{});
    for (TMallaAnimada& objeto : *objetos) {
        if (!LeerObjeto(lector, texturas, &objeto)) {
            return false;
        }
    }
    return true;
}

bool LeerBloqueAnimacion(const uint8_t* datos, uint32_t tamano,
                         const std::vector<TMallaAnimada>& objetos, TBloqueAnimacion* bloque) {
    CLectorAgua lector(datos, tamano);
    int32_t numPistas = 0, numPosiciones = 0;
    if (!datos || !lector.LeerCuenta(&numPistas, kTamCabeceraPista) ||
        !lector.LeerI32(&bloque->inicio) || !lector.LeerI32(&bloque->fin)) {
        return false;
    }
    bloque->pistasVertices.assign(size_t(numPistas), TPistaVertices{});
    for (size_t i = 0; i < bloque->pistasVertices.size(); i++) {
        // Tracks and objects are paired by position, so this list must be the one read from the
        // same cinematic, in the same order.
        const TMallaAnimada* objeto = i < objetos.size() ? &objetos[i] : nullptr;
        if (!LeerPistaVertices(lector, objeto, &bloque->pistasVertices[i])) {
            return false;
        }
    }
    // An empty position track is just its key count, hence 4 bytes at least.
    if (!lector.LeerCuenta(&numPosiciones, 4)) {
        return false;
    }
    bloque->pistasPosicion.assign(size_t(numPosiciones), TPistaPosicion{});
    for (TPistaPosicion& pista : bloque->pistasPosicion) {
        if (!LeerPistaPosicion(lector, &pista)) {
            return false;
        }
    }
    return true;
}
