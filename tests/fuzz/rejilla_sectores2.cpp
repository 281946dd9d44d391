// Arbitrary bytes read as the saved sector grid of a village analysis, over a small map of open
// ground with rocks, closed forest and shore: the load must neither crash, nor hang, nor trip a
// sanitizer. A grid that loads is used as the analysis uses it (connections, a spread, the
// boundaries, the cells of its positive sectors), saved, and loaded again unchanged.
#include <cstdint>

#include "ai/analysis/RejillaSectores2.h"
#include "tests/fuzz/MundoFuzz.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

constexpr int kAncho = 15;
constexpr int kAlto = 9;

uint32_t PalabraCelda(int x, int y) {
    if (x == 7) {
        return PonerTipoTerreno(0, BOSQUE_CERRADO);
    }
    if (x == 11) {
        return PonerTipoTerreno(0, ORILLA);
    }
    return (x + 2 * y) % 7 == 0 ? static_cast<uint32_t>(FLAG_NOPASABLE) : 0u;
}

bool CrearMundo(CMundo* mundo) {
    if (!fuzz::IniciarMundo(mundo, kAncho, kAlto)) {
        return false;
    }
    for (int y = 0; y < kAlto; y++) {
        for (int x = 0; x < kAncho; x++) {
            const uint32_t palabra = PalabraCelda(x, y);
            mundo->DarMapa().PonerCasilla(y, x, TCasillaLogica{{palabra, palabra}});
        }
    }
    return true;
}

void Usar(CRejillaSectores2* rejilla) {
    rejilla->ConstruirEnlaces(kTodasLasVariantes);
    for (int clase = 0; clase < kNumVariantesEnlace; clase++) {
        static_cast<void>(rejilla->Propagar({0, 0}, 20.0f, 0.75f, FactorDiagonal(0.75f), 1.0f,
                                            clase, PROPAGAR_SUMAR, nullptr));
    }
    CListaSectores bordes;
    CListaCeldas celdas;
    static_cast<void>(bordes.Init(8, 8));
    static_cast<void>(rejilla->BuscarBordes(&bordes, true, true));
    static_cast<void>(rejilla->CasillasPositivas(&celdas));
}

bool Iguales(const CRejillaSectores2& a, const CRejillaSectores2& b) {
    if (a.DarColumnas() != b.DarColumnas() || a.DarFilas() != b.DarFilas() ||
        a.DarPaso() != b.DarPaso() ||
        a.DarBordes().DarNumElementos() != b.DarBordes().DarNumElementos()) {
        return false;
    }
    for (int32_t c = 0; c < a.DarColumnas(); c++) {
        for (int32_t f = 0; f < a.DarFilas(); f++) {
            const TSectorRejilla2& x = *a.DarSector(c, f);
            const TSectorRejilla2& y = *b.DarSector(c, f);
            for (int k = 0; k < kNumVariantesEnlace; k++) {
                if (x.enlaces[k] != y.enlaces[k]) {
                    return false;
                }
            }
            if (x.marcas != y.marcas || x.valor != y.valor) {
                return false;
            }
        }
    }
    return true;
}

// A grid over the whole map in sectors of 3 with its connections and one spread.
void GuardarSemillas(const char* carpeta, CMundo* mundo, const CContextoSerializacion& contexto) {
    CRejillaSectores2 rejilla;
    fuzz::Exigir(rejilla.Init(3, 0.75f, 1.0f, TCasilla{0, 0}, TCasilla{kAncho, kAlto},
                              &mundo->DarMapa(), nullptr, nullptr, nullptr, nullptr) == 0,
                 "the seed grid is not made");
    Usar(&rejilla);
    fuzz::GuardarSemilla(carpeta, "rejilla.sav", &rejilla, contexto);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    CMundo mundo;
    if (!CrearMundo(&mundo)) {
        return 0;
    }
    CContextoSerializacion contexto;
    contexto.PonerMundo(&mundo);
    if (const char* carpeta = fuzz::CarpetaSemillas()) {
        static const bool guardadas = (GuardarSemillas(carpeta, &mundo, contexto), true);
        static_cast<void>(guardadas);
    }
    fuzz::ComprobarCargaGuardado<CRejillaSectores2>("rejilla2.sav", datos, tamano, contexto, Usar,
                                                    Iguales);
    return 0;
}
