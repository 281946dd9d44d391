// Arbitrary bytes read as a bitmap font (.fnb, in either form) on the recording graphics backend:
// no file may crash the reader or trip a sanitizer. A font that loads draws and measures texts
// that hold every code and characters without glyphs, and goes through a device loss and
// restore.
#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/fuzz/FicheroTemporal.h"
#include "tests/render/draw/PantallaPrueba.h"
#include "render/text/Fuente.h"

namespace {

// One display for the whole run: starting one per input would be most of the work.
prueba::CPantallaPrueba* Pantalla() {
    static prueba::CPantallaPrueba* pantalla = [] {
        auto* nueva = new prueba::CPantallaPrueba;
        return nueva->IniciarGrabacion(64, 48) == 0 ? nueva : nullptr;
    }();
    return pantalla;
}

void Usar(CFuente& fuente, prueba::CPantallaPrueba& pantalla) {
    const TEstiloTexto base;
    TEstiloTexto estilo;
    estilo.base = &base;
    static const char kTexto[] = "Hola \t\x08" "F00-A\n\x0B" "0F0\x07X150B\x07y\xF1\x08";
    static const char16_t kTextoAncho[] = u"\x0100\x0141\x08" "FFFF\t\x2026 z\x07";
    fuente.DibujarTexto(3, 20, estilo, &pantalla.contexto, kTexto);
    fuente.DibujarTextoW(-5, 40, estilo, &pantalla.contexto, kTextoAncho);
    int32_t caja[4];
    fuente.MedirTexto(0, 0, &caja[0], &caja[1], &caja[2], &caja[3], estilo, kTexto);
    fuente.MedirTextoW(0, 0, &caja[0], &caja[1], &caja[2], &caja[3], estilo, kTextoAncho);
    (void)fuente.DarTopeMayuscula();
    fuente.Liberar();
    (void)fuente.Restaurar(*pantalla.DarRenderDevice(), *pantalla.display.DarDirectDraw());
    prueba::Dibujos().clear();
    plat::RecordingGfx::Log().clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    prueba::CPantallaPrueba* pantalla = Pantalla();
    const std::string ruta = fuzz::EscribirTemporal("fuente.fnb", datos, tamano);
    if (pantalla == nullptr || ruta.empty()) {
        return 0;
    }
    CFuente fuente;
    if (fuente.Cargar(ruta.c_str(), tamano % 2 == 0, pantalla->DarRenderDevice(),
                      pantalla->display.DarDirectDraw()) == 0) {
        Usar(fuente, *pantalla);
    }
    fuente.End();
    std::remove(ruta.c_str());
    return 0;
}
