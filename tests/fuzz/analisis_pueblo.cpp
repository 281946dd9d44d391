// Arbitrary bytes loaded as a saved village analysis over a 64 x 64 world of three villages: the
// load must neither crash, nor hang, nor trip a sanitizer. An analysis that loads is stepped on
// the first village to its end, as the game would, saved, and loaded again unchanged; the map's
// cells must be as they were. With VARNHOLT_FUZZ_SEMILLAS set, the first input writes the seeds
// to that folder.
#include <cstdint>
#include <vector>

#include "ai/analysis/AnalisisPueblo.h"
#include "tests/fuzz/MundoPueblosFuzz.h"
#include "tests/fuzz/MundoFuzz.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// More calls than a run of the full machine takes on this world.
constexpr int kLlamadasMaximas = 64;

CPueblo* PrimerPueblo() {
    return static_cast<CPueblo*>(fuzz::MundoPueblos()->DarMapa().DarPueblos()[0]);
}

CContextoSerializacion Contexto() {
    CContextoSerializacion contexto;
    contexto.PonerMundo(fuzz::MundoPueblos());
    return contexto;
}

std::vector<uint32_t> Palabras(const CMapaLogico& mapa) {
    std::vector<uint32_t> palabras;
    for (int y = 0; y < mapa.DarAlto(); y++) {
        for (int x = 0; x < mapa.DarAncho(); x++) {
            palabras.push_back(mapa.DarCasilla(x, y).palabra[0]);
            palabras.push_back(mapa.DarCasilla(x, y).palabra[1]);
        }
    }
    return palabras;
}

void Usar(CAnalisisPueblo* analisis) {
    const std::vector<uint32_t> antes = Palabras(fuzz::MundoPueblos()->DarMapa());
    for (int i = 0; i < kLlamadasMaximas && analisis->DarEstado() != kEstadoFinAnalisisPueblo;
         i++) {
        analisis->Avanzar(PrimerPueblo());
    }
    fuzz::Exigir(analisis->DarEstado() == kEstadoFinAnalisisPueblo, "a loaded analysis never ends");
    fuzz::Exigir(Palabras(fuzz::MundoPueblos()->DarMapa()) == antes, "a run left marks on the map");
}

bool Iguales(const CAnalisisPueblo& a, const CAnalisisPueblo& b) {
    for (int i = 0; i < kNumListasTernasPueblo; i++) {
        if (a.ternas[i] != b.ternas[i]) {
            return false;
        }
    }
    for (int i = 0; i < kNumListasPuntosPueblo; i++) {
        if (a.puntos[i] != b.puntos[i]) {
            return false;
        }
    }
    return a.valor1 == b.valor1 && a.valor2 == b.valor2 &&
           a.regiones.size() == b.regiones.size() && a.DarEstado() == b.DarEstado() &&
           a.DarBosques() == b.DarBosques();
}

// The first village's analysis stopped in its accesses (the grid and frontiers held), in its
// lookout points (the candidates held) and at its end.
void GuardarSemillas(const char* carpeta) {
    CAnalisisPueblo analisis;
    fuzz::Exigir(analisis.Init(fuzz::MundoPueblos(), &fuzz::MundoPueblos()->DarMapa(),
                               &fuzz::MundoPueblos()->DarAlturasTerreno()) == 0,
                 "the seed's analysis is not made");
    while (analisis.DarEstado() != ANALISIS_ACCESOS) {
        analisis.Avanzar(PrimerPueblo());
    }
    analisis.Avanzar(PrimerPueblo());
    analisis.Avanzar(PrimerPueblo());
    fuzz::GuardarSemilla(carpeta, "accesos.sav", &analisis, Contexto());
    while (analisis.DarEstado() != ANALISIS_MIRADORES) {
        analisis.Avanzar(PrimerPueblo());
    }
    analisis.Avanzar(PrimerPueblo());
    fuzz::GuardarSemilla(carpeta, "miradores.sav", &analisis, Contexto());
    while (analisis.DarEstado() != kEstadoFinAnalisisPueblo) {
        analisis.Avanzar(PrimerPueblo());
    }
    fuzz::GuardarSemilla(carpeta, "fin.sav", &analisis, Contexto());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    if (const char* carpeta = fuzz::CarpetaSemillas()) {
        static const bool guardadas = (GuardarSemillas(carpeta), true);
        static_cast<void>(guardadas);
    }
    fuzz::ComprobarCargaGuardado<CAnalisisPueblo>("analisis_pueblo.sav", datos, tamano,
                                                  Contexto(), Usar, Iguales);
    return 0;
}
