// Throwing axes: at a troop every living soldier throws and the action ends once as many as the
// target has soldiers have thrown; at a wall only with full mana; the saved list of axes.
#include <gtest/gtest.h>

#include "combat/ComportamientoTropa.h"
#include "combat/actions/AccionFranciscas.h"
#include "tests/combat/AccionHabilidadPrueba.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

class AccionHabilidadFranciscasTest : public AccionHabilidadPrueba {
protected:
    void SetUp() override {
        AccionHabilidadPrueba::SetUp();
        Habilidad("FRANCISCAS");
        Arma("FRANCISCAS", 1.0f, 20.0f);
        tropa->PonerMana(1000);
        // A whole troop: its ten soldiers fill the formation.
        filas.maximoUnidades = tropa->DarNumUnidadesFormacion();
    }
};

TEST_F(AccionHabilidadFranciscasTest, AtATroopTheActionEndsOnceTheTargetsCountOfSoldiersThrew) {
    tropa->DarUnidad(9)->PonerVida(0);
    CAccionFranciscas accion;
    ASSERT_EQ(accion.Iniciar(tropa, enemiga), 0);
    EXPECT_FALSE(accion.EsMuralla());
    for (int i = 0; i < 5 && accion.DarPaso() == 0; i++) {
        EXPECT_FALSE(accion.Actualizar());
    }
    ASSERT_EQ(accion.DarPaso(), 1);
    (void)tropa->DarComportamiento()->PonerObjetivoActual(enemiga->DarHandle(), false);
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_EQ(ConLanzamiento(tropa), 9) << "every living soldier";
    for (int i = 0; i < 4; i++) {
        tropa->DarUnidad(i)->DarComportamiento()->PonerHabilidad(nullptr);
    }
    EXPECT_TRUE(accion.Actualizar()) << "the first four, as many as the target has, threw";
}

TEST_F(AccionHabilidadFranciscasTest, AtAWallOnlyFullManaStartsAndAFarTroopGoesBeforeThePoint) {
    const TVector2D punto = CrearVector2D(15.0f, 10.0f);
    tropa->PonerMana(999);
    CAccionFranciscas sinMana;
    EXPECT_EQ(sinMana.IniciarMuralla(tropa, 7, punto), 1);
    EXPECT_FALSE(sinMana.EstaInicializada());
    tropa->PonerMana(1000);
    CAccionFranciscas accion;
    ASSERT_EQ(accion.IniciarMuralla(tropa, 7, punto), 0);
    EXPECT_TRUE(accion.EsMuralla());
    EXPECT_EQ(accion.DarIdMuralla(), 7);
    EXPECT_EQ(accion.DarModo(), 1);
    ComprobarIdaYVuelta(&accion);
}

TEST_F(AccionHabilidadFranciscasTest, ASavedAxeCountBeyondTheBytesLeftFailsTheLoad) {
    CAccionFranciscas accion;
    ASSERT_EQ(accion.IniciarMuralla(tropa, 7, CrearVector2D(15.0f, 10.0f)), 0);
    ASSERT_EQ(Pasar(&accion, true), 0);
    prueba::TBytesArchivo bytes = Bytes();
    ASSERT_GE(bytes.size(), 4u);
    // The count is the record's last field: an empty list writes 0 there.
    bytes[bytes.size() - 4] = 0xE8;
    bytes[bytes.size() - 3] = 0x03;
    prueba::Escribir(ruta, bytes);
    CAccionFranciscas leida;
    EXPECT_EQ(Pasar(&leida, false), 1);
    EXPECT_EQ(leida.DarProyectiles().DarNumElementos(), 0);
}

}  // namespace
