// The shipped games, played headless as the game mode plays them, traced: every computer-player
// strategy, objective and tactic kind, the convoy, every soldier base, ability, formation flag
// and machine job must act in one of them (tests/app/TrazaTipos.h says what acting is), but the
// kinds no shipped game shows yet, kept in one list below that shrinks as the games grow. A data
// check beside it: every soldier base, ability, formation flag and machine has its place in the
// sample data, but those the same list says the data does not hold yet.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "defs/DefEstructura.h"
#include "defs/DefFormacion.h"
#include "defs/FlagsFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/FicheroDefiniciones.h"
#include "tests/app/JugadoresEscaramuza.h"
#include "tests/app/PartidaPrueba.h"
#include "tests/app/TrazaTipos.h"

namespace partida_prueba {
namespace {

namespace fs = std::filesystem;
using traza_tipos::CTrazaTipos;

// How a shipped game is started: a kept or shipped sequence replayed as the replay menu asks for
// it, a campaign mission started as the campaign menu starts it and left to its computer
// players, or the sample skirmish as its menu starts it.
enum class TInicio { Secuencia, Mision, Escaramuza };

struct TPartidaMuestra {
    const char* nombre;
    TInicio inicio;
    const char* fichero;  // the sequence to replay or the mission to start
    int32_t ticks;        // the window of play, in world ticks (15 a second)
};

// The shipped games and the windows of play the trace watches: the first two missions through
// their kept winning games (to their victories), the ford battle through its own recording, the
// cart mission left to its escort, the skirmish's first minutes, and the first three minutes of
// the Teutoburg forest and Boudica's revolt through their kept winning games, and the Nubian
// archers' to its victory: by then each script has set its computer players' strategies and
// objectives to work.
const TPartidaMuestra kPartidas[] = {
    {"Romanos01", TInicio::Secuencia, VARNHOLT_FIXTURES "/victoria/Romanos01.sec", 15 * 60 * 6},
    {"Romanos02", TInicio::Secuencia, VARNHOLT_FIXTURES "/victoria/Romanos02.sec", 15 * 60 * 6},
    {"Vado", TInicio::Secuencia, VARNHOLT_DATA "/Misiones/Batalla/Vado.sec", 15 * 60 * 5},
    {"Egipcios01", TInicio::Mision, "Misiones\\Egipcios\\Egipcios01.MSS", 15 * 60 * 6},
    {"Escaramuza", TInicio::Escaramuza, escaramuza_muestra::kMapaEscaramuza, 15 * 60 * 10},
    {"Barbaros01", TInicio::Secuencia, VARNHOLT_FIXTURES "/victoria/Barbaros01.sec", 15 * 60 * 3},
    {"Barbaros02", TInicio::Secuencia, VARNHOLT_FIXTURES "/victoria/Barbaros02.sec", 15 * 60 * 3},
    {"Egipcios02", TInicio::Secuencia, VARNHOLT_FIXTURES "/victoria/Egipcios02.sec", 15 * 60 * 4},
};

// The kinds no shipped game shows yet, each with whether the sample data holds it already
// (false: no soldier of the base, no definition of the ability, no formation with the flag, no
// machine). The list only shrinks: when the data comes to hold one or a game to show it, the
// tests name it, and its line changes or goes. A kind left off must act and be in the data.
const std::map<std::string, bool> kTiposSinMostrar = {
    {"Base EXPLORADOR_HALCON", false},
    {"Base EXPLORADOR_LOBO", false}, {"Base HALCON", true}, {"Base MENSAJERO", false},
    {"Base PRADERA", true},
    {"Habilidad CONSTRUCCION", false},
    {"Habilidad REZAR_PROJIMO", true},
    {"Habilidad DISPARO_METRALLA", true},
    {"Habilidad CARGA_EMPALADORA", true},
    {"Habilidad MEJORIA_CENTURION_NIVEL_4", true},
    {"Habilidad ATAQUE_SORPRESA", true},
    {"Habilidad MEJORIA_EXPERIENCIA_NIVEL_1", true},
    {"Habilidad MEJORIA_EXPERIENCIA_NIVEL_2", true},
    {"Habilidad MEJORIA_EXPERIENCIA_NIVEL_3", true}, {"Habilidad DEFENSA_INFERIORIDAD", true},
    {"Habilidad AURA_MANA", true},
    {"Habilidad KIT_CURACION_EXTRA", true},
    {"Habilidad HUMO_IMPACTO", false},
    {"Formacion FLAG_NOORIENTAR", false}, {"Formacion FLAG_NOESTABLE", false},
    {"Formacion FLAG_TORTUGA", true}, {"Formacion FLAG_FUEGO_DISPERSO", true},
    {"Formacion FLAG_FUEGO_CONCENTRADO", true},
    {"Formacion FLAG_FUEGO", true},
    {"Formacion FLAG_NO_EMBOSCADA_BOSQUE", false},
};

class TrazaPartidasTest : public GrabadorTest {
protected:
    // Plays the game's window under the trace, made before its mission loads.
    void Jugar(const TPartidaMuestra& partida, CTrazaTipos* traza, int32_t* jugados) {
        CModoAplicacionJuego modo;
        ASSERT_EQ(modo.Init(0), 0);
        ASSERT_NE(modo.DarMundo(), nullptr);
        ASSERT_NO_FATAL_FAILURE(Iniciar(partida, &modo));
        CMundo& mundo = *modo.DarMundo();
        int32_t visto = mundo.DarTicks();
        const int32_t primerTick = visto;
        for (int paso = 0; paso < 4 * partida.ticks && !modo.MisionTerminada() &&
                           mundo.DarTicks() - primerTick < partida.ticks;
             paso++) {
            modo.Actualizar(0);
            if (mundo.DarTicks() != visto) {
                visto = mundo.DarTicks();
                traza->Mirar(mundo);
            }
        }
        *jugados = mundo.DarTicks() - primerTick;
        modo.End();
    }

    void Iniciar(const TPartidaMuestra& partida, CModoAplicacionJuego* modo) {
        CConfiguracion* configuracion = DarConfiguracion();
        switch (partida.inicio) {
        case TInicio::Secuencia:
            fs::copy_file(partida.fichero, Ruta("Savegame", "Traza.sec"),
                          fs::copy_options::overwrite_existing);
            modo->PonerPeticion(PETICION_SECUENCIA, "Savegame\\Traza", 0);
            modo->Actualizar(0);
            ASSERT_TRUE(modo->DarGrabadorReproductor()->EstaReproduciendo()) << partida.nombre;
            return;
        case TInicio::Mision:
            std::snprintf(configuracion->FASE, CConfiguracion::kLongTexto, "%s", partida.fichero);
            break;
        case TInicio::Escaramuza:
            std::snprintf(configuracion->FASE, CConfiguracion::kLongTexto, "%s", partida.fichero);
            configuracion->TipoPartida = kTipoPartidaSecuencia;
            ASSERT_NO_FATAL_FAILURE(escaramuza_muestra::PrepararJugadores(nullptr));
            break;
        }
        ASSERT_EQ(modo->IniciarMision(), 0) << partida.nombre;
    }
};

// Every kind but the listed ones acts in a shipped game; the listed ones are kinds the code
// knows. A listed kind that acted is named, so that its line can go.
TEST_F(TrazaPartidasTest, EveryKindActsInAShippedGameButTheListedOnes) {
    const std::vector<std::string> tipos = traza_tipos::TodosLosTipos();
    for (const auto& [tipo, enDatos] : kTiposSinMostrar) {
        EXPECT_NE(std::find(tipos.begin(), tipos.end(), tipo), tipos.end())
            << "listed as not shown, but no such kind: " << tipo;
    }
    std::map<std::string, std::string> actuaron;
    for (const TPartidaMuestra& partida : kPartidas) {
        CTrazaTipos traza(partida.nombre);
        int32_t jugados = 0;
        ASSERT_NO_FATAL_FAILURE(Jugar(partida, &traza, &jugados));
        std::printf("%s: %d ticks, %zu kinds acted\n", partida.nombre, jugados,
                    traza.Actuaron().size());
        for (const auto& [tipo, donde] : traza.Actuaron()) {
            actuaron.try_emplace(tipo, donde);
        }
    }
    std::string nuevos;
    for (const std::string& tipo : tipos) {
        const bool actuo = actuaron.count(tipo) != 0;
        const bool listado = kTiposSinMostrar.count(tipo) != 0;
        EXPECT_TRUE(actuo || listado) << tipo << " acted in no shipped game";
        if (actuo && listado) {
            nuevos += "\n  " + tipo + " (" + actuaron[tipo] + ")";
        }
    }
    if (!nuevos.empty()) {
        std::printf("Kinds a shipped game shows now; their lines can leave the list:%s\n",
                    nuevos.c_str());
    }
}

// Whether a soldier definition of the data has that base.
bool HayBase(const char* base) {
    for (CIteradorLista<TDefUnidad*> it(DarListaDefUnidades()); !it.Terminado(); it.Siguiente()) {
        if (it.DarElemento()->base == base) {
            return true;
        }
    }
    return false;
}

// Whether the ability is defined: soldiers carry most, the levels and the auras give the rest.
bool HayHabilidad(const char* nombre) {
    return BuscarDefHabilidad(nombre) != nullptr;
}

bool HayFlagFormacion(uint32_t flag) {
    CVectorDinamico<CDefFormacion*>* formaciones = DarFormaciones();
    for (int i = 0; formaciones && i < formaciones->DarNumElementos(); i++) {
        if ((*formaciones)[i]->flags & flag) {
            return true;
        }
    }
    return false;
}

bool HayEstructura(const char* tipo) {
    for (CIteradorLista<TDefEstructura*> it(DarListaDefEstructuras()); !it.Terminado();
         it.Siguiente()) {
        if (it.DarElemento()->tipo == tipo) {
            return true;
        }
    }
    return false;
}

// Whether the sample data holds the kind, for the kinds data gives a place: a soldier definition
// of the base, the ability's definition, a formation with the flag, the assault
// tower's base and the defence tower's structure. The computer players' kinds, which the code
// starts, count as held.
bool EnDatos(const std::string& tipo) {
    const auto nombre = [&](const char* familia) -> const char* {
        const std::string prefijo = std::string(familia) + " ";
        return tipo.rfind(prefijo, 0) == 0 ? InternarNombre(tipo.c_str() + prefijo.size())
                                           : nullptr;
    };
    if (tipo.rfind("Base ", 0) == 0) {
        return HayBase(nombre("Base"));
    }
    if (tipo.rfind("Habilidad ", 0) == 0) {
        return HayHabilidad(nombre("Habilidad"));
    }
    for (int i = 0; i < DarNumeroFlagsFormacion(); i++) {
        if (tipo == std::string("Formacion ") + DarNombreFlagFormacion(i)) {
            return HayFlagFormacion(DarValorFlagFormacion(i));
        }
    }
    if (tipo == "Maquina TORRE_ASALTO acoplada") {
        return HayBase(NombreInterno("TORRE_ASALTO"));
    }
    if (tipo == "Maquina TORRE_DEFENSA con defensores") {
        return HayEstructura(NombreInterno("TORRE_DEFENSA"));
    }
    return true;
}

// Every soldier base, ability, formation flag and machine is in the sample data but the kinds
// the list above says the data does not hold yet; a kind it does hold is named, so that its
// line can say so.
TEST_F(TrazaPartidasTest, EveryBaseAbilityFlagAndMachineIsInTheSampleDataButTheListedOnes) {
    ASSERT_EQ(CargarDefinicionesJuego(nullptr), 0);
    std::string nuevos;
    for (const std::string& tipo : traza_tipos::TodosLosTipos()) {
        const auto listado = kTiposSinMostrar.find(tipo);
        const bool esperado = listado == kTiposSinMostrar.end() || listado->second;
        const bool enDatos = EnDatos(tipo);
        EXPECT_TRUE(enDatos || !esperado) << tipo << " is missing from the sample data";
        if (enDatos && !esperado) {
            nuevos += "\n  " + tipo;
        }
    }
    if (!nuevos.empty()) {
        std::printf("Kinds the sample data holds now; their lines can say so:%s\n",
                    nuevos.c_str());
    }
    LiberarDefiniciones();
    LiberarFormaciones();
}

}  // namespace
}  // namespace partida_prueba
