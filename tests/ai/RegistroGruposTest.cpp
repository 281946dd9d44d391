// The mission's named troop groups as the AI registry keeps them.
#include "ai/strategies/RegistroGrupos.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "tests/ai/TropasIAPrueba.h"
#include "troops/PropiedadIA.h"

namespace {

// Drives the registry of named troop groups in both ways it is filled: built from troops that
// already carry a group name, and fed one troop at a time. A group is read back as its list of
// troop handles, so what the world does to a troop afterwards does not alter the list.
class RegistroGruposTest : public TropasIAPrueba {
protected:
    // A missing group counts -1, so a failed lookup cannot pass for an empty group.
    static int Cuenta(const TGrupoTropas* grupo) {
        return grupo ? grupo->tropas.DarNumElementos() : -1;
    }

    CRegistroGrupos registro;
};

TEST_F(RegistroGruposTest, NamesAreExactAndTheRegistryIsActiveFromBuildToEnd) {
    CTropa* primera = NuevaTropa(roma, 5.0f, 5.0f);
    CTropa* segunda = NuevaTropa(galia, 8.0f, 5.0f);
    CTropa* tercera = NuevaTropa(galia, 11.0f, 5.0f);
    ASSERT_TRUE(primera && segunda && tercera);
    ASSERT_TRUE(primera->PonerGrupo("A"));
    ASSERT_TRUE(segunda->PonerGrupo("A"));
    // Lower case must open a group of its own; with case ignored, "A" would hold three troops.
    ASSERT_TRUE(tercera->PonerGrupo("a"));

    EXPECT_FALSE(registro.EstaActivo());
    ASSERT_EQ(registro.Construir(&mundo), 0);
    EXPECT_TRUE(registro.EstaActivo());
    EXPECT_EQ(registro.DarGrupos().DarNumElementos(), 2);
    EXPECT_EQ(Cuenta(registro.BuscarGrupo("A")), 2);
    EXPECT_EQ(Cuenta(registro.BuscarGrupo("a")), 1);

    // A dead troop stays listed; its handle names no troop.
    const int32_t muerta = tercera->DarHandle();
    // The handle is read before this call, since the pointer must not be used after it.
    mundo.DestruirTropa(tercera);
    const TGrupoTropas* grupo = registro.BuscarGrupo("a");
    ASSERT_EQ(Cuenta(grupo), 1);
    EXPECT_EQ(grupo->tropas.DarCabeza()->elemento, muerta);
    EXPECT_EQ(mundo.DarTablaEntes().BuscarHandle(muerta), nullptr);

    registro.End();
    EXPECT_FALSE(registro.EstaActivo());
    EXPECT_EQ(registro.DarGrupos().DarNumElementos(), 0);
}

TEST_F(RegistroGruposTest, AGivenGroupNameIsCutSoItsPropertyFits) {
    CTropa* tropa = NuevaTropa(roma, 5.0f, 5.0f);
    ASSERT_NE(tropa, nullptr);
    const std::string largo(300, 'g');
    registro.PonerTropaEnGrupo(tropa, largo.c_str());
    // The repeat must find the group by the cut name: no second group, troop entry or property.
    registro.PonerTropaEnGrupo(tropa, largo.c_str());

    ASSERT_EQ(registro.DarGrupos().DarNumElementos(), 1);
    const TGrupoTropas* grupo = registro.DarGrupos().DarCabeza()->elemento;
    EXPECT_EQ(std::strlen(grupo->nombre), size_t(kLongitudNombreGrupoDado));
    EXPECT_EQ(Cuenta(grupo), 1);
    ASSERT_EQ(tropa->DarPropiedadesIA().DarNumElementos(), 1);
    const CPropiedadIA* propiedad = tropa->DarPropiedadesIA().DarCabeza()->elemento;
    EXPECT_EQ(std::string(propiedad->DarNombre()), largo.substr(0, kLongitudNombreGrupoDado));
    EXPECT_TRUE(tropa->PerteneceAGrupo(grupo->nombre));
}

}  // namespace
