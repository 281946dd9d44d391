// The mission's named troop groups after a saved game's load: the registry is not saved, so the
// loaded world builds it again from its troops' group properties, as a build over the saved world
// gives it, and the script's group questions answer as before the save.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/DatosIAMision.h"
#include "ai/analysis/RegistroGrupos.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "tests/world/PruebaMisionMuestra.h"
#include "troops/Civilizacion.h"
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

class GruposMundoGuardadoTest : public PruebaMisionMuestra {
protected:
    GruposMundoGuardadoTest() : PruebaMisionMuestra("grupos_guardado") {}

    std::string Ruta(const char* nombre) const { return raiz.DarRaiz() + "/" + nombre; }

    CModoJuegoPrueba modoCargado;
};

TEST_F(GruposMundoGuardadoTest, ALoadedWorldFilesItsTroopsUnderTheirGroupsAgain) {
    ASSERT_NE(mundo.DarDatosIA(), nullptr);
    CRegistroGrupos& registro = mundo.DarDatosIA()->DarRegistroGrupos();
    // A Roman troop joins the defenders in play, property and registry together, and a new
    // group of its own; an id filed without a property is the registry's alone.
    CTropa* cohorte = BuscarTropa("Romanos", "PrimeraCohorte");
    ASSERT_NE(cohorte, nullptr);
    for (const char* nombre : {"Defensores", "Cohortes"}) {
        ASSERT_TRUE(cohorte->PonerGrupo(nombre));
        ASSERT_TRUE(registro.AnyadirTropa(cohorte->DarHandle(), nombre));
    }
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
