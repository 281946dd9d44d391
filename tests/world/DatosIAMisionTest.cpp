// The mission's AI data over the sample mission: made at the end of the load with every village
// analysed and the grid of the whole map, the same bytes from every load of the mission, and a
// saved game's load that brings back the village records and the grid without the emplacement
// groups, or fails without the troop types.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ai/analysis/DatosIAMapa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/analysis/RejillaSectores.h"
#include "ai/strategies/ParamsCombate.h"
#include "defs/TiposTropa.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "tests/world/PruebaMisionMuestra.h"

namespace {

class DatosIAMisionTest : public PruebaMisionMuestra {
protected:
    DatosIAMisionTest() : PruebaMisionMuestra("datos_ia_mision") {}

    std::string Ruta(const char* nombre) const { return raiz.DarRaiz() + "/" + nombre; }
    // The bytes of the world's AI data block; empty when it does not save.
    prueba::TBytesArchivo BytesDatosIA(CMundo* de, const char* nombre) const {
        const std::string ruta = Ruta(nombre);
        CDatosIAMision* datos = de->DarDatosIA();
        return datos && prueba::PasarEnMundo(ruta, true, datos, de) == 0 ? prueba::Leer(ruta)
                                                                         : prueba::TBytesArchivo{};
    }
    int CargarGuardada(CMundo* cargado) {
        const prueba::TBytesArchivo guardada = GuardarMundo(&mundo, Ruta("partida.sav"));
        EXPECT_FALSE(guardada.empty());
        cargado->PonerConfiguracion(&configuracion);
        cargado->PonerModoJuego(&modoCargado);
        return CargarMundo(cargado, Ruta("partida.sav"));
    }

    CModoJuegoPrueba modoCargado;
};

TEST_F(DatosIAMisionTest, TheLoadEndsWithEveryVillageAnalysedAndTheGridOfTheWholeMap) {
    const CDatosIAMision* datos = mundo.DarDatosIA();
    ASSERT_NE(datos, nullptr);
    EXPECT_TRUE(datos->EstaInicializado());
    ASSERT_NE(datos->DarTiposTropa(), nullptr);
    EXPECT_TRUE(datos->DarTiposTropa()->cargado);
    ASSERT_NE(datos->DarParamsCombate(), nullptr);
    ASSERT_NE(datos->DarEmplazamientos(), nullptr);
    EXPECT_EQ(datos->DarEmplazamientos()->grupos.DarNumElementos(), 0);

    const CDatosIAMapa* mapaIA = datos->DarDatosMapa();
    ASSERT_NE(mapaIA, nullptr);
    CVectorDinamico<CEstructura*>& pueblos = mundo.DarMapa().DarPueblos();
    ASSERT_GT(pueblos.DarNumElementos(), 0);
    ASSERT_EQ(mapaIA->DarPueblos().DarNumElementos(), pueblos.DarNumElementos());
    const auto* nodo = mapaIA->DarPueblos().DarCabeza();
    for (int i = 0; i < pueblos.DarNumElementos(); i++, nodo = nodo->siguiente) {
        EXPECT_EQ(nodo->elemento->idPueblo, pueblos[i]->DarHandle()) << i;
    }

    const CRejillaSectores* rejilla = datos->DarRejilla();
    ASSERT_NE(rejilla, nullptr);
    EXPECT_TRUE(rejilla->EstaInicializada());
    EXPECT_EQ(rejilla->DarColumnas(), (mundo.DarMapa().DarAncho() + 9) / 10);
    EXPECT_EQ(rejilla->DarFilas(), (mundo.DarMapa().DarAlto() + 9) / 10);
}

TEST_F(DatosIAMisionTest, TheMissionLoadsAgainWithNoMessageAndTheSameAIData) {
    const prueba::TBytesArchivo primera = BytesDatosIA(&mundo, "a.ia");
    ASSERT_FALSE(primera.empty());
    ASSERT_EQ(mundo.CargarMision("Misiones\\Romanos\\Romanos01.MSS", &modo), 0);
    EXPECT_EQ(BytesDatosIA(&mundo, "b.ia"), primera);
    EXPECT_TRUE(escritorio.cajas.empty());
}

TEST_F(DatosIAMisionTest, ASavedGameBringsBackTheRecordsAndTheGridButNoEmplacementGroups) {
    CMundo cargado;
    ASSERT_EQ(CargarGuardada(&cargado), 0);
    const CDatosIAMision* datos = cargado.DarDatosIA();
    ASSERT_NE(datos, nullptr);
    EXPECT_TRUE(datos->EstaInicializado());
    EXPECT_EQ(datos->DarEmplazamientos(), nullptr);
    ASSERT_NE(datos->DarTiposTropa(), nullptr);
    EXPECT_TRUE(datos->DarTiposTropa()->cargado);
    EXPECT_EQ(BytesDatosIA(&cargado, "cargada.ia"), BytesDatosIA(&mundo, "original.ia"));
}

// The load reads both definition files again, and fails without either.
TEST_F(DatosIAMisionTest, ASavedGameDoesNotLoadWithoutTheTroopTypesOrTheCombatParameterSets) {
    for (const char* fichero : {"Def/defTipoTropas.dat", "Def/ParamsCombate.dat"}) {
        SCOPED_TRACE(fichero);
        const std::string apartado = Ruta(fichero) + ".apartado";
        std::filesystem::rename(Ruta(fichero), apartado);
        CMundo cargado;
        EXPECT_EQ(CargarGuardada(&cargado), 1);
        std::filesystem::rename(apartado, Ruta(fichero));
    }
}

}  // namespace
