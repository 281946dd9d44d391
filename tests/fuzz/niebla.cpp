// Arbitrary bytes read as a map's fog file on the recording graphics backend: no file may crash
// the reader, leak or trip a sanitizer; every patch it keeps has its indices below its vertex
// count and fits the vertex pool, and what it keeps is blended and drawn in one frame.
#include <cstdint>

#include "engine3d/atmosphere/Niebla.h"
#include "engine3d/effects/ListaEfectos.h"
#include "tests/render/draw/PantallaPrueba.h"

namespace {

struct TEntorno {
    prueba::CPantallaPrueba pantalla;
    CListaEfectos lista;
};

TEntorno* Entorno() {
    static TEntorno* entorno = [] {
        auto* nuevo = new TEntorno;
        if (nuevo->pantalla.IniciarGrabacion(64, 48) != 0 ||
            nuevo->lista.Init(nullptr, nullptr, nuevo->pantalla.DarRenderDevice(),
                              nuevo->pantalla.display.DarDirectDraw()) != 0) {
            return static_cast<TEntorno*>(nullptr);
        }
        return nuevo;
    }();
    return entorno;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    TEntorno* entorno = Entorno();
    if (entorno == nullptr) {
        return 0;
    }
    CNiebla niebla;
    if (niebla.Init(&entorno->lista) != 0) {
        return 0;
    }
    if (niebla.CargarDeMemoria(datos, tamano) == 0) {
        for (const TParcheNiebla& parche : niebla.DarParches()) {
            if (parche.vertices.size() > kVerticesPoolXyzColorTex) __builtin_trap();
            for (uint16_t indice : parche.indices) {
                if (indice >= parche.vertices.size()) __builtin_trap();
            }
        }
    } else if (!niebla.DarParches().empty()) {
        __builtin_trap();
    }
    niebla.Actualizar(0);
    niebla.Interpolar(&entorno->pantalla.contexto, 0.5f);
    niebla.Dibujar(&entorno->pantalla.contexto);
    plat::RecordingGfx::Log().clear();
    prueba::Dibujos().clear();
    return 0;
}
