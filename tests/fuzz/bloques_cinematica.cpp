// Arbitrary bytes read as a cinematic block, its kind chosen by the first byte (0 textures,
// 1 objects, 2 animation for the sample's objects): no block may crash the readers or trip a
// sanitizer, and every block they accept keeps its pictures inside the block, its indices among
// their sub-mesh's vertices and its vertex tracks the size of their objects.
#include <cstdint>
#include <vector>

#include "engine3d/scenery/BloquesCinematica.h"
#include "render/device/Textura.h"
#include "tools/CinematicaMuestra.h"

namespace {

// Accepted images point into the input itself instead of holding copies, so each picture is
// checked by its pointer's offset from the start of the block.
void Texturas(const uint8_t* datos, uint32_t tamano) {
    std::vector<TImagenCinematica> imagenes;
    if (!LeerTexturasCinematica(datos, tamano, &imagenes)) {
        return;
    }
    for (const TImagenCinematica& imagen : imagenes) {
        // The cast on the first factor keeps the whole product in 64 bits, so large sizes from the
        // input do not wrap at 32. A 4 x 4 picture of 32 bits takes 4 * 4 * 4 = 64 bytes.
        const uint64_t bytes = uint64_t(imagen.ancho) * imagen.alto * (imagen.bits / 8);
        // The pointer is compared first because the difference is an offset only when the pixels
        // start at or after the block. A picture that ends exactly at the block's end passes.
        if (imagen.pixeles < datos || uint64_t(imagen.pixeles - datos) + bytes > tamano) {
            __builtin_trap();
        }
    }
}

void Objetos(const uint8_t* datos, uint32_t tamano) {
    // Declared before the objects, so the textures outlive the meshes that were given their
    // addresses.
    CTextura texturas[2];
    std::vector<TMallaAnimada> objetos;
    if (!LeerObjetosCinematica(datos, tamano, {&texturas[0], &texturas[1]}, &objetos)) {
        return;
    }
    for (const TMallaAnimada& objeto : objetos) {
        for (const TSubmallaAnimada& submalla : objeto.submallas) {
            // A sub-mesh is a run of its object's vertices and may end exactly at the last one.
            if (submalla.primerVertice + submalla.numVertices > objeto.numVertices) {
                __builtin_trap();
            }
            for (uint16_t indice : submalla.indices) {
                // Indices count from the sub-mesh's first vertex, not the object's: with 4
                // vertices, 0 to 3 pass and 4 traps, whatever primerVertice is.
                if (indice >= submalla.numVertices) __builtin_trap();
            }
        }
    }
}

void Animacion(const uint8_t* datos, uint32_t tamano) {
    const cinematica_muestra::TBloquesMuestra muestra = cinematica_muestra::BloquesMuestra();
    std::vector<TMallaAnimada> objetos;
    // An animation can only be read against objects, so the sample's are loaded first. They do not
    // depend on the input, which is why a refusal here traps instead of returning.
    if (!LeerObjetosCinematica(muestra.objetos.data(), uint32_t(muestra.objetos.size()),
                               {nullptr}, &objetos)) {
        __builtin_trap();
    }
    TBloqueAnimacion bloque;
    if (!LeerBloqueAnimacion(datos, tamano, objetos, &bloque)) {
        return;
    }
    for (size_t i = 0; i < objetos.size(); i++) {
        const TPistaVertices* pista = bloque.DarPistaVertices(i);
        if (!pista || pista->numerosFrame.empty()) {
            continue;
        }
        // A track stores three bytes for each vertex in each of its frames: 10 vertices over 4
        // frames make 120 bytes.
        if (pista->numVertices != objetos[i].numVertices ||
            pista->bytes.size() != pista->numerosFrame.size() * size_t(pista->numVertices) * 3) {
            __builtin_trap();
        }
        // The block's own start and end serve as times, so the frame search and the interpolation
        // run at both limits for each vertex. The results are dropped; the reads are what is being
        // tested.
        for (int32_t t : {bloque.inicio, bloque.fin}) {
            const TFramesVertices frames = BuscarFramesVertices(*pista, t);
            for (int32_t v = 0; v < objetos[i].numVertices; v++) {
                (void)PosicionVerticeEntre(*pista, frames, v);
            }
            (void)bloque.DarPosicion(i, t);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    // An empty input has no kind byte, and the readers take a 32-bit size. An input of one byte
    // goes on, with an empty block.
    if (tamano == 0 || tamano > 0xFFFFFFFFu) {
        return 0;
    }
    const uint8_t* bloque = datos + 1;
    const auto resto = uint32_t(tamano - 1);
    // The remainder gives any first byte a reader: 5 leaves 2 and goes to the animation.
    switch (datos[0] % 3) {
    case 0:
        Texturas(bloque, resto);
        break;
    case 1:
        Objetos(bloque, resto);
        break;
    default:
        Animacion(bloque, resto);
        break;
    }
    return 0;
}
