// Throwing axes: at a troop every living soldier throws and the action ends once as many as the
// target has soldiers have thrown; at a wall only with full mana; the saved list of axes.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "combat/ComportamientoTropa.h"
#include "combat/actions/AccionFranciscas.h"
#include "defs/DefProyectil.h"
#include "map/AccesoMuralla.h"
#include "map/Escala.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "movement/Proyectil.h"
#include "world/Mundo.h"
#include "tests/combat/AccionHabilidadPrueba.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

class AccionHabilidadFranciscasTest : public AccionHabilidadPrueba {
protected:
    void SetUp() override {
        AccionHabilidadPrueba::SetUp();
        Habilidad("FRANCISCAS")->gastoManaPuntualTropa = Valor(true, 300.0f, 0);
        auto* hacha = CrearDefinicion<TDefProyectil>();
        std::strcpy(hacha->nombre, "hacha");
        DarListaDefProyectiles()->Anyadir(hacha);
        std::strcpy(Arma("FRANCISCAS", 1.0f, 20.0f)->municion, "hacha");
        tropa->PonerMana(1000);
        // A whole troop: its ten soldiers fill the formation.
        filas.maximoUnidades = tropa->DarNumUnidadesFormacion();
    }
    // A fortress with one section of the id from x 15 to 16 and z 8 to 12, facing +x, its front
    // face one segment along x = 15.
    CMuralla* Seccion(int32_t id) {
        auto* fortaleza = new CFortaleza;
        fortaleza->Init(&mundo.DarMapa(), 0, CrearVector2D(15.0f, 0.0f), CrearVector2D(20.0f, 20.0f));
        EXPECT_EQ(mundo.DarMapa().DarFortalezas().Insertar(fortaleza, -1), 0);
        auto* seccion = new CMuralla;
        seccion->id = id;
        seccion->esquinas[0] = CrearVector3(15.0f, 0.0f, 8.0f);
        seccion->esquinas[1] = CrearVector3(16.0f, 0.0f, 8.0f);
        seccion->esquinas[2] = CrearVector3(16.0f, 0.0f, 12.0f);
        seccion->esquinas[3] = CrearVector3(15.0f, 0.0f, 12.0f);
        auto* frente = new CSegmentoMuralla;
        frente->PonerExtremos(CrearVector2D(15.0f, 8.0f), CrearVector2D(15.0f, 12.0f));
        frente->muralla = seccion;
        EXPECT_EQ(seccion->segmentos.Insertar(frente, -1), 0);
        EXPECT_EQ(fortaleza->AnyadirMuralla(seccion), 0);
        return seccion;
    }
    CProyectil* Hacha(int32_t id) { return mundo.DarIndiceProyectiles().Buscar(id); }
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

TEST_F(AccionHabilidadFranciscasTest, AxesAtAWallMakeAClimbingPlaceOnceEveryAxeLeftHasStruck) {
    const CMuralla* seccion = Seccion(7);
    CAccionFranciscas accion;
    ASSERT_EQ(accion.IniciarMuralla(tropa, 7, CrearVector2D(15.5f, 10.0f)), 0);
    EXPECT_FALSE(accion.Actualizar());
    ASSERT_EQ(accion.DarPaso(), 1) << "within the axe's range of the point";
    EXPECT_FALSE(accion.Actualizar());
    ASSERT_EQ(accion.DarPaso(), 2);
    EXPECT_EQ(tropa->DarControl().DarHabilidadEnCurso(), accion.DarHabilidad());
    EXPECT_EQ(tropa->DarMana(), 700) << "the one-off cost off the maximum";
    std::vector<int32_t> hachas;
    for (auto* nodo = accion.DarProyectiles().DarCabeza(); nodo; nodo = nodo->siguiente) {
        hachas.push_back(nodo->elemento);
    }
    ASSERT_EQ(hachas.size(), 10u) << "one axe a soldier";
    for (int32_t id : hachas) {
        ASSERT_NE(Hacha(id), nullptr);
        EXPECT_FLOAT_EQ(Hacha(id)->DarPuntoObjetivo().x, 15.0f) << "aimed at the front face";
    }
    const CVectorDinamico<CEscala*>& escalas = mundo.DarMapa().DarFortalezas()[0]->escalas;

    for (size_t i = 1; i < hachas.size(); i++) {
        Hacha(hachas[i])->PonerFlags(Hacha(hachas[i])->DarFlags() | PROYECTIL_IMPACTADO);
    }
    EXPECT_FALSE(accion.Actualizar()) << "one axe still flies";
    EXPECT_EQ(escalas.DarNumElementos(), 0);
    ASSERT_TRUE(mundo.QuitarProyectil(Hacha(hachas[0])));
    EXPECT_TRUE(accion.Actualizar()) << "the axe no longer in the world is not waited for";

    ASSERT_EQ(escalas.DarNumElementos(), 1);
    const CEscala* escala = escalas[0];
    EXPECT_FLOAT_EQ(escala->posicion.x, 15.0f - kRetrocesoEscalaFranciscas);
    EXPECT_FLOAT_EQ(escala->posicion.z, 10.0f);
    EXPECT_FLOAT_EQ(escala->angulo, seccion->orientacion);
    EXPECT_EQ(escala->portadores.DarNumElementos(), 10) << "made of the thrown axes";
    ASSERT_NE(escala->acceso, nullptr);
    EXPECT_EQ(escala->acceso->muralla, seccion);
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
