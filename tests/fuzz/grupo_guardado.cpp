// Arbitrary bytes loaded as a computer player's saved troop group (its members, its action, its
// force pair and its engagement controller) over the villages' 64 x 64 world, with a brain of a
// civilization there: the load must neither crash nor trip a sanitizer nor leak, a partly loaded
// group ending as its owner ends it. A group that loads is stepped as its tactic steps it (its
// members whose troops are not in the world drop out), saved, loaded into a second group and
// saved again: the same bytes.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "ai/groups/Batallon.h"
#include "ai/strategies/CerebroIA.h"
#include "tests/ai/MundoPueblosPrueba.h"
#include "tests/fuzz/MundoFuzz.h"
#include "tests/fuzz/RaizFuzz.h"
#include "troops/Civilizacion.h"

namespace {

// Ticks a loaded group is stepped: past one evaluation of its controller.
constexpr int kTicksUso = 20;

std::string Bytes(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The villages' world with a civilization, and a brain of that civilization on it.
CCerebroIA* Cerebro() {
    static CCerebroIA* cerebro = [] {
        auto* mundo = new CMundo;
        fuzz::Exigir(prueba::PrepararMundoPueblos(mundo) == 0, "the villages' world is not made");
        CCivilizacion* civilizacion = mundo->CrearCivilizacion("Roma", nullptr, 0, "CPU");
        fuzz::Exigir(civilizacion != nullptr, "the civilization is not made");
        auto* nuevo = new CCerebroIA;
        nuevo->PonerMundo(mundo);
        nuevo->PonerCivilizacion(civilizacion);
        return nuevo;
    }();
    return cerebro;
}

CContextoSerializacion Contexto() {
    CContextoSerializacion contexto;
    contexto.PonerCerebroIA(Cerebro());
    return contexto;
}

// A group moving to a point, one holding a point, one on a route with a detour running and one
// gathering on a route, each with its controller.
void GuardarSemillas(const char* carpeta) {
    CBatallon moviendo;
    fuzz::Exigir(moviendo.Init(Cerebro()->DarMundo(), Cerebro(), Cerebro()->DarCivilizacion()) ==
                     0,
                 "the seed group is not made");
    moviendo.MoverAPunto(CrearVector2D(30.0f, 40.0f), 1.5f, 0);
    moviendo.PonerFlags(1);
    fuzz::GuardarSemilla(carpeta, "grupo_mover.sav", &moviendo, Contexto());
    CBatallon ocupando;
    fuzz::Exigir(ocupando.Init(Cerebro()->DarMundo(), Cerebro(), Cerebro()->DarCivilizacion()) ==
                     0,
                 "the seed group is not made");
    ocupando.OcuparPosicion(CrearVector2D(10.0f, 12.0f), -1.0f, 1);
    fuzz::GuardarSemilla(carpeta, "grupo_ocupar.sav", &ocupando, Contexto());
    CBatallon enRuta;
    fuzz::Exigir(enRuta.Init(Cerebro()->DarMundo(), Cerebro(), Cerebro()->DarCivilizacion()) == 0,
                 "the seed group is not made");
    enRuta.MoverConDesvio(CrearVector2D(30.0f, 40.0f), 0);
    enRuta.IniciarAccion();
    enRuta.Desviar(CrearVector2D(12.0f, 14.0f));
    fuzz::GuardarSemilla(carpeta, "grupo_ruta.sav", &enRuta, Contexto());
    CBatallon reuniendo;
    fuzz::Exigir(
        reuniendo.Init(Cerebro()->DarMundo(), Cerebro(), Cerebro()->DarCivilizacion()) == 0,
        "the seed group is not made");
    reuniendo.ReunirYMover(CrearVector2D(20.0f, 16.0f), 0);
    reuniendo.IniciarAccion();
    fuzz::GuardarSemilla(carpeta, "grupo_reunir.sav", &reuniendo, Contexto());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static const std::filesystem::path raiz = fuzz::CrearRaizPropia("grupo_guardado", {"Def"});
    static const bool definiciones = fuzz::EscribirDefinicionesIAVacias(raiz);
    fuzz::Exigir(definiciones, "the definition files are not written");
    if (const char* carpeta = fuzz::CarpetaSemillas()) {
        static const bool guardadas = (GuardarSemillas(carpeta), true);
        static_cast<void>(guardadas);
    }
    fuzz::ConFicheros("grupo.sav", datos, tamano, [&](const auto& entrada, const auto& salida) {
        CBatallon cargado;
        if (fuzz::Pasar(entrada, false, &cargado, Contexto()) != 0) {
            cargado.End();
            return;
        }
        for (int i = 0; i < kTicksUso; i++) {
            cargado.Update();
        }
        fuzz::Exigir(fuzz::Pasar(salida, true, &cargado, Contexto()) == 0,
                     "a group that loaded does not save");
        const std::string guardado = Bytes(salida);
        CBatallon otro;
        fuzz::Exigir(fuzz::Pasar(salida, false, &otro, Contexto()) == 0,
                     "the save of a loaded group does not load");
        fuzz::Exigir(fuzz::Pasar(salida, true, &otro, Contexto()) == 0,
                     "a group loaded twice does not save");
        fuzz::Exigir(Bytes(salida) == guardado, "a loaded group changed through a save and a load");
    });
    return 0;
}
