// The mission's named troop groups: a troop given a group in play carries its property and joins
// the group once; after a saved game's load, which does not save the groups, the loaded world
// builds them again from its troops' group properties, as a build over the saved world gives them.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/DatosIAMision.h"
#include "ai/strategies/RegistroGrupos.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "tests/world/PruebaMisionMuestra.h"
#include "troops/Civilizacion.h"
#include "troops/PropiedadIA.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

using TGruposVistos = std::vector<std::pair<std::string, std::vector<int32_t>>>;

// Each group's name with its ids, in the registry's order.
TGruposVistos GruposDe(const CRegistroGrupos& registro) {
    TGruposVistos vistos;
    for (const auto* grupo = registro.DarGrupos().DarCabeza(); grupo; grupo = grupo->siguiente) {
        std::vector<int32_t> ids;
        for (const auto* id = grupo->elemento->tropas.DarCabeza(); id; id = id->siguiente) {
            ids.push_back(id->elemento);
        }
        vistos.emplace_back(grupo->elemento->nombre, ids);
    }
    return vistos;
}

class GruposTropasMisionTest : public PruebaMisionMuestra {
protected:
    GruposTropasMisionTest() : PruebaMisionMuestra("grupos_tropas") {}

    std::string Ruta(const char* nombre) const { return raiz.DarRaiz() + "/" + nombre; }

    CModoJuegoPrueba modoCargado;
};

// The number of the troop's group properties of that name.
int PropiedadesDeGrupo(const CTropa& tropa, const char* nombre) {
    int n = 0;
    for (const auto* nodo = tropa.DarPropiedadesIA().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CPropiedadIA* propiedad = nodo->elemento;
        if (propiedad->DarTipo() == PROPIEDAD_GRUPO &&
            std::string(propiedad->DarNombre()) == nombre) {
            n++;
        }
    }
    return n;
}

TEST_F(GruposTropasMisionTest, ATroopPutInAGroupTwiceCarriesItAndJoinsItOnce) {
    ASSERT_NE(mundo.DarDatosIA(), nullptr);
    CRegistroGrupos& registro = mundo.DarDatosIA()->DarRegistroGrupos();
    CTropa* cohorte = BuscarTropa("Romanos", "PrimeraCohorte");
    CTropa* guardia = BuscarTropa("Barbaros", "GuardiaPuerta");
    ASSERT_TRUE(cohorte && guardia);
    const TGruposVistos antes = GruposDe(registro);

    registro.PonerTropaEnGrupo(cohorte, "Reserva");
    registro.PonerTropaEnGrupo(cohorte, "Reserva");
    EXPECT_EQ(PropiedadesDeGrupo(*cohorte, "Reserva"), 1);
    const TGrupoTropas* reserva = registro.BuscarGrupo("Reserva");
    ASSERT_NE(reserva, nullptr);
    EXPECT_EQ(reserva->tropas.DarNumElementos(), 1);
    EXPECT_EQ(reserva->tropas.DarCabeza()->elemento, cohorte->DarHandle());

    // A troop that carries the group from the mission file, or no troop or name, changes
    // nothing.
    registro.PonerTropaEnGrupo(guardia, "Defensores");
    registro.PonerTropaEnGrupo(nullptr, "Defensores");
    registro.PonerTropaEnGrupo(guardia, nullptr);
    TGruposVistos esperados = antes;
    esperados.emplace_back("Reserva", std::vector<int32_t>{cohorte->DarHandle()});
    EXPECT_EQ(GruposDe(registro), esperados);
    EXPECT_EQ(PropiedadesDeGrupo(*guardia, "Defensores"), 1);
}

TEST_F(GruposTropasMisionTest, ALoadedWorldFilesItsTroopsUnderTheirGroupsAgain) {
    ASSERT_NE(mundo.DarDatosIA(), nullptr);
    CRegistroGrupos& registro = mundo.DarDatosIA()->DarRegistroGrupos();
    // A Roman troop joins the defenders in play and a new group of its own; an id filed without
    // a property is the registry's alone.
    CTropa* cohorte = BuscarTropa("Romanos", "PrimeraCohorte");
    ASSERT_NE(cohorte, nullptr);
    registro.PonerTropaEnGrupo(cohorte, "Defensores");
    registro.PonerTropaEnGrupo(cohorte, "Cohortes");
    ASSERT_TRUE(registro.AnyadirTropa(0x7FFF0, "Defensores"));
    for (int i = 0; i < 20; i++) {
        mundo.Actualizar();
    }
    CRegistroGrupos esperado;
    ASSERT_EQ(esperado.Construir(&mundo), 0);
    const TGruposVistos grupos = GruposDe(esperado);
    ASSERT_EQ(grupos.size(), 3u);
    EXPECT_EQ(grupos[0].first, "Defensores");
    EXPECT_EQ(grupos[0].second.size(), 3u) << "two defenders of the mission and the cohort";

    const prueba::TBytesArchivo bytes = GuardarMundo(&mundo, Ruta("a.sav"));
    ASSERT_FALSE(bytes.empty());
    CMundo cargado;
    cargado.PonerConfiguracion(&configuracion);
    cargado.PonerModoJuego(&modoCargado);
    ASSERT_EQ(CargarMundo(&cargado, Ruta("a.sav")), 0);
    ASSERT_NE(cargado.DarDatosIA(), nullptr);
    EXPECT_EQ(GruposDe(cargado.DarDatosIA()->DarRegistroGrupos()), grupos);
    const TGrupoTropas* cohortes = cargado.DarDatosIA()->BuscarGrupo("Cohortes");
    ASSERT_NE(cohortes, nullptr);
    EXPECT_EQ(cohortes->tropas.DarCabeza()->elemento, cohorte->DarHandle());
    cargado.Cerrar();
}

}  // namespace
