// Arbitrary bytes loaded as a computer player's saved influence map over the mission sector grid
// of a 64 x 64 world of three villages: the load must neither crash, nor hang, nor trip a
// sanitizer. A map that loads is used as the brain uses it (a sector path over the loaded values,
// its extremes, a rebuild from the remembered enemies), saved, and loaded again unchanged.
#include <cstdint>
#include <cstring>

#include "ai/analysis/DatosIAMision.h"
#include "ai/analysis/MapaInfluencia.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/MemoriaIA.h"
#include "base/Lista.h"
#include "tests/ai/MundoPueblosPrueba.h"
#include "tests/fuzz/MundoFuzz.h"
#include "tests/fuzz/RaizFuzz.h"

namespace {

// The villages' world with its mission AI data, and a brain on it that remembers two enemies.
CCerebroIA* Cerebro() {
    static CCerebroIA* cerebro = [] {
        auto* mundo = new CMundo;
        fuzz::Exigir(prueba::PrepararMundoPueblos(mundo) == 0, "the villages' world is not made");
        auto* datos = new CDatosIAMision;
        fuzz::Exigir(datos->Init(mundo, "") == 0 && datos->DarRejilla(), "no sector grid");
        mundo->PonerDatosIA(datos);
        auto* nuevo = new CCerebroIA;
        nuevo->PonerMundo(mundo);
        for (int i = 0; i < 2; i++) {
            TInfoTropaVista info;
            info.potencia = 600 + 300 * i;
            info.posicion = CrearVector2D(15.0f + 30.0f * static_cast<float>(i), 25.0f);
            info.edad = 400 * i;
            nuevo->DarMemoria()->DarTropasVistas().push_back(info);
        }
        return nuevo;
    }();
    return cerebro;
}

CContextoSerializacion Contexto() {
    CContextoSerializacion contexto;
    contexto.PonerMundo(Cerebro()->DarMundo());
    contexto.PonerCerebroIA(Cerebro());
    return contexto;
}

void Usar(CMapaInfluencia* mapa) {
    CLista<TVector2D> camino;
    float coste = 0.0f;
    static_cast<void>(mapa->BuscarCamino(CrearVector2D(1.0f, 1.0f), CrearVector2D(62.0f, 62.0f),
                                         &camino, &coste, 0, 0, 0));
    TCasilla celda;
    static_cast<void>(mapa->DarMinimo(&celda));
    static_cast<void>(mapa->DarMaximo(&celda));
    mapa->Invalidar();
    mapa->Actualizar(true, true);
}

bool Iguales(const CMapaInfluencia& a, const CMapaInfluencia& b) {
    if (a.DarColumnas() != b.DarColumnas() || a.DarFilas() != b.DarFilas() ||
        a.DarSello() != b.DarSello() || a.DarSelloConstruido() != b.DarSelloConstruido() ||
        a.DarOpcionesConstruidas() != b.DarOpcionesConstruidas() ||
        a.DarFrente().DarNumElementos() != b.DarFrente().DarNumElementos()) {
        return false;
    }
    for (int c = 0; c < a.DarColumnas(); c++) {
        for (int f = 0; f < a.DarFilas(); f++) {
            const float x = a.DarValor(c, f);
            const float y = b.DarValor(c, f);
            if (std::memcmp(&x, &y, sizeof x) != 0 || a.DarMarca(c, f) != b.DarMarca(c, f)) {
                return false;
            }
        }
    }
    for (int i = 0; i < a.DarFrente().DarNumElementos(); i++) {
        if (!(a.DarFrente()[i] == b.DarFrente()[i])) {
            return false;
        }
    }
    return true;
}

// The map built from the remembered enemies.
void GuardarSemillas(const char* carpeta) {
    CMapaInfluencia mapa;
    fuzz::Exigir(mapa.Init(0.6f, 100.0f, nullptr, Cerebro()->DarMemoria(), Cerebro()) == 0,
                 "the seed map is not made");
    mapa.Actualizar(true, true);
    fuzz::GuardarSemilla(carpeta, "mapa_influencia.sav", &mapa, Contexto());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static const std::filesystem::path raiz = fuzz::CrearRaizPropia("mapa_influencia", {"Def"});
    static const bool definiciones = fuzz::EscribirDefinicionesIAVacias(raiz);
    fuzz::Exigir(definiciones, "the definition files are not written");
    if (const char* carpeta = fuzz::CarpetaSemillas()) {
        static const bool guardadas = (GuardarSemillas(carpeta), true);
        static_cast<void>(guardadas);
    }
    fuzz::ComprobarCargaGuardado<CMapaInfluencia>("mapa_influencia.sav", datos, tamano,
                                                  Contexto(), Usar, Iguales);
    return 0;
}
