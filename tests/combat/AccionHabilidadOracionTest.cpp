// Prayers, souls and the charge: praying until the mana is full, praying for an ally, the
// sacrifice of soldiers for an ally's wounds, and the charge that becomes an attack order.
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "combat/ComportamientoTropa.h"
#include "combat/actions/AccionAlmas.h"
#include "combat/actions/AccionCargaEmpaladora.h"
#include "combat/actions/AccionRezar.h"
#include "combat/actions/AccionRezarProjimo.h"
#include "combat/actions/ConsultasAccion.h"
#include "defs/DefUnidad.h"
#include "map/MapaLogico.h"
#include "orders/Aleatorio.h"
#include "tests/combat/AccionHabilidadPrueba.h"
#include "movement/MovimientoTropa.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

class AccionHabilidadOracionTest : public AccionHabilidadPrueba {
protected:
    void SetUp() override {
        AccionHabilidadPrueba::SetUp();
        aliada = Tropa(3, &filas, 8.0f, 10.0f);
        aliada->PonerCivilizacion(propia);
    }

    // The ally's soldiers get these hit points, in order.
    void Heridas(std::initializer_list<int32_t> vidas) {
        auto* nodo = aliada->DarUnidades().DarCabeza();
        for (int32_t vida : vidas) {
            nodo->elemento->PonerVida(vida);
            nodo = nodo->siguiente;
        }
    }
    std::vector<int32_t> VidasAliada() const {
        std::vector<int32_t> vidas;
        for (auto* nodo = aliada->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            vidas.push_back(nodo->elemento->DarVida());
        }
        return vidas;
    }
    // The world takes the dead soldier away, as it does with the fallen.
    void Retirar(CTropa* de, int32_t id) {
        for (auto* nodo = de->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (nodo->elemento->DarHandle() == id) {
                CUnidad* unidad = nodo->elemento;
                de->QuitarUnidad(unidad);
                mundo.DestruirUnidad(unidad);
                return;
            }
        }
    }
    TDefHabilidad* Almas() {
        TDefHabilidad* almas = Habilidad("ALMAS");
        almas->rangoMaximo = 5.0f;
        almas->factorRecuperacion = 1;
        soldado->vida = 10;
        return almas;
    }

    CTropa* aliada = nullptr;
};

TEST_F(AccionHabilidadOracionTest, PrayingIsRefusedAtFullManaAndEndsTheTickTheManaIsFull) {
    Habilidad("REZAR");
    tropa->PonerMana(1000);
    CAccionRezar llena;
    EXPECT_EQ(llena.Iniciar(tropa), 1);
    tropa->PonerMana(990);
    CAccionRezar accion;
    ASSERT_EQ(accion.Iniciar(tropa), 0);
    EXPECT_EQ(accion.DarPaso(), 2);
    EXPECT_EQ(tropa->DarControl().DarHabilidadEnCurso(), accion.DarHabilidad());
    EXPECT_FALSE(accion.Actualizar());
    tropa->PonerMana(1005);
    EXPECT_TRUE(accion.Actualizar());
    EXPECT_EQ(tropa->DarMana(), 1000) << "exactly the maximum";
    ComprobarIdaYVuelta(&accion);
}

TEST_F(AccionHabilidadOracionTest, PrayingForAnAllyPassesManaUntilItFightsOrLeavesTheRange) {
    TDefHabilidad* projimo = Habilidad("REZAR_PROJIMO");
    projimo->rangoMaximo = 5.0f;
    projimo->aumentoManaTarget = 2;
    tropa->PonerMana(500);
    aliada->PonerMana(100);
    CAccionRezarProjimo accion;
    ASSERT_EQ(accion.Iniciar(tropa, aliada), 0);
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_EQ(aliada->DarMana(), 120) << "2 for each of the ten praying soldiers";
    aliada->PonerPosicion3D(CrearVector3(11.0f, 0.0f, 10.0f));
    EXPECT_TRUE(accion.Actualizar()) << "6.0 away is out of the range of 5.0";
    EXPECT_EQ(aliada->DarMana(), 120);

    aliada->PonerPosicion3D(CrearVector3(8.0f, 0.0f, 10.0f));
    CAccionRezarProjimo otra;
    ASSERT_EQ(otra.Iniciar(tropa, aliada), 0);
    enemiga->PonerMascaraVisibilidad(0xFFFF);
    (void)aliada->DarComportamiento()->PonerObjetivoActual(enemiga->DarHandle(), false);
    EXPECT_TRUE(otra.Actualizar()) << "the ally fights";
    CAccionRezarProjimo lucha;
    EXPECT_EQ(lucha.Iniciar(tropa, aliada), 1) << "refused while the ally fights";
}

TEST_F(AccionHabilidadOracionTest, SoulsWithNothingToHealOrNothingToGainFinishAtOnce) {
    TDefHabilidad* almas = Habilidad("ALMAS");
    almas->rangoMaximo = 5.0f;
    soldado->vida = 10;
    struct Caso {
        const char* que;
        int32_t factor;
        int32_t vida;
        int32_t sacrificios;
    };
    const Caso casos[] = {
        {"a target missing nothing", 1, 10, 0},
        {"a sacrifice that restores nothing", 0, 4, 0},
        {"18 missing, 10 per sacrifice", 1, 4, 2},
    };
    for (const Caso& caso : casos) {
        almas->factorRecuperacion = caso.factor;
        for (auto* nodo = aliada->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            nodo->elemento->PonerVida(caso.vida);
        }
        CAccionAlmas accion;
        ASSERT_EQ(accion.Iniciar(tropa, aliada), 0) << caso.que;
        EXPECT_EQ(accion.DarSacrificios(), caso.sacrificios) << caso.que;
        EXPECT_EQ(accion.DarPaso(), 1) << caso.que;
        EXPECT_EQ(accion.Actualizar(), caso.sacrificios == 0) << caso.que;
        ComprobarIdaYVuelta(&accion);
    }
    EXPECT_EQ(tropa->DarUnidades().DarNumElementos(), 10) << "nobody was sacrificed";
    CAccionAlmas ajena;
    EXPECT_EQ(ajena.Iniciar(tropa, enemiga), 1) << "another side's troop";
    CAccionAlmas propiaTropa;
    EXPECT_EQ(propiaTropa.Iniciar(tropa, tropa), 1) << "the troop itself";
}

TEST_F(AccionHabilidadOracionTest, EachSacrificeKillsOneSoldierAndHealsTheAllyOnceItIsGone) {
    Almas();
    Heridas({4, 4, 10});
    CAccionAlmas accion;
    ASSERT_EQ(accion.Iniciar(tropa, aliada), 0);
    ASSERT_EQ(accion.DarSacrificios(), 2) << "12 missing, 10 per sacrifice";
    EXPECT_FALSE(accion.Actualizar());
    for (int sacrificio = 1; sacrificio <= 2; sacrificio++) {
        EXPECT_FALSE(accion.Actualizar());
        const int32_t id = accion.DarIdSacrificado();
        const CUnidad* victima = BuscarUnidadPorId(tropa, id);
        ASSERT_NE(victima, nullptr) << sacrificio;
        EXPECT_EQ(victima->DarVida(), 0) << "killed by its own hit points";
        EXPECT_FALSE(accion.Actualizar());
        EXPECT_EQ(accion.DarSacrificados(), sacrificio - 1) << "nobody healed while it lies there";
        Retirar(tropa, id);
        EXPECT_FALSE(accion.Actualizar());
        EXPECT_EQ(accion.DarSacrificados(), sacrificio);
        EXPECT_EQ(accion.DarIdSacrificado(), -1);
    }
    EXPECT_EQ(VidasAliada(), (std::vector<int32_t>{8, 8, 10})) << "12 / 2 / 3 a sacrifice";
    EXPECT_TRUE(accion.Actualizar());
    EXPECT_EQ(tropa->DarUnidades().DarNumElementos(), 8);
}

TEST_F(AccionHabilidadOracionTest, TheSacrificeDrawsAtMostFiveNumbersAndNeedsASoldierToKill) {
    Almas();
    Heridas({4, 4, 10});
    CDefinicionesTropaPrueba::Unidad("CENTURION", "CENTURION", ESPECIAL_CENTURION, "CUADRO");
    // A troop of special soldiers only, and one with a plain soldier among them.
    struct Caso {
        const char* que;
        bool conSoldado;
    };
    for (const Caso& caso : {Caso{"specials only", false}, Caso{"one plain soldier", true}}) {
        CTropa* sacerdotes = Tropa(0, &filas, 6.0f, 10.0f);
        sacerdotes->PonerCivilizacion(propia);
        for (int i = 0; i < 3; i++) {
            auto* centurion = new CUnidad;
            ASSERT_EQ(centurion->Init("CENTURION", CrearVector3(6.0f, 0.0f, 10.0f), 0.0f, &mundo), 0);
            centurion->PonerVida(10);
            ASSERT_TRUE(sacerdotes->AnyadirUnidad(centurion));
        }
        CUnidad* plano = caso.conSoldado ? Soldado(sacerdotes, CrearVector2D(6.0f, 10.0f)) : nullptr;
        sacerdotes->CrearFilas(&filas);
        sacerdotes->AsignarPuestos();
        CAccionAlmas accion;
        ASSERT_EQ(accion.Iniciar(sacerdotes, aliada), 0) << caso.que;
        EXPECT_FALSE(accion.Actualizar()) << caso.que;
        const uint32_t semilla = DarSemillaAleatorio();
        PonerSemillaAleatorio(1234);
        (void)accion.Actualizar();
        const uint32_t tras = DarSemillaAleatorio();
        PonerSemillaAleatorio(1234);
        int sorteos = 0;
        while (DarSemillaAleatorio() != tras && sorteos <= 5) {
            (void)Aleatorio();
            sorteos++;
        }
        PonerSemillaAleatorio(semilla);
        EXPECT_LE(sorteos, 5) << caso.que;
        if (plano) {
            EXPECT_EQ(accion.DarIdSacrificado(), plano->DarHandle()) << "never a special soldier";
            continue;
        }
        EXPECT_EQ(sorteos, 5) << "five draws, then the list";
        EXPECT_EQ(accion.DarIdSacrificado(), -1);
        EXPECT_TRUE(accion.Actualizar()) << "nobody to sacrifice: it ends";
        EXPECT_EQ(accion.DarSacrificados(), 0);
        EXPECT_EQ(VidasAliada(), (std::vector<int32_t>{4, 4, 10})) << "no healing for free";
    }
}

TEST_F(AccionHabilidadOracionTest, PrayerForAnAllyTheChargeAndTheBareBaseRoundTripByteForByte) {
    Habilidad("REZAR_PROJIMO")->rangoMaximo = 5.0f;
    Habilidad("CARGA_EMPALADORA");
    aliada->PonerMana(100);
    IniciarIdaYVuelta<CAccionRezarProjimo>(aliada);
    IniciarIdaYVuelta<CAccionCargaEmpaladora>(enemiga);
    CAccionHabilidadBase base;
    ASSERT_EQ(base.Iniciar(tropa, enemiga, "CARGA_EMPALADORA"), 0);
    ComprobarIdaYVuelta(&base);
    CAccionHabilidadBase leida;
    ASSERT_EQ(Pasar(&leida, false), 0);
    EXPECT_EQ(leida.DarIdObjetivo(), enemiga->DarHandle());
    EXPECT_EQ(leida.DarHabilidad(), base.DarHabilidad());
}

TEST_F(AccionHabilidadOracionTest, AChargeOrdersTheAttackAndPaysOnlyWhenItCanReach) {
    TDefHabilidad* carga = Habilidad("CARGA_EMPALADORA");
    carga->gastoManaPuntualUnidad = Valor(true, 30.0f, 1);
    // The charge's own pace: its effect, a modifier, holds while the troop charges.
    carga->flagsTipo |= FLAG_MODIFICADOR;
    carga->flagsActivacion = FLAG_HABILIDAD_CARGA_EMPALADORA;
    carga->incrementoVelocidad = Valor(false, 30.0f, 0);
    carga->tiempoDuracion = 90;
    filas.velocidad = 0.1f;
    const float paso = tropa->DarVelocidad();
    ASSERT_GT(paso, 0.0f);
    // The enemy stands on a wall cell, out of reach for a type without a wall formation, then
    // on its own ground again.
    const int x = static_cast<int>(enemiga->DarPosicion2D().x);
    const int z = static_cast<int>(enemiga->DarPosicion2D().z);
    const TCasillaLogica suelo = mundo.DarMapa().DarCasilla(x, z);
    for (bool alcanzable : {false, true}) {
        mundo.DarMapa().PonerCasilla(
            z, x, alcanzable ? suelo : TCasillaLogica{{PonerTipoTerreno(0, MURALLA), 0}});
        tropa->PonerFlags(tropa->DarFlags() & ~0x1000u);
        tropa->PonerMana(500);
        CAccionCargaEmpaladora accion;
        ASSERT_EQ(accion.Iniciar(tropa, enemiga), 0);
        EXPECT_EQ(accion.DarFlags() & FLAG_ACCION_CEDE_AL_ATAQUE, 0);
        EXPECT_EQ(tropa->DarControl().DarHabilidadEnCurso(), accion.DarHabilidad());
        EXPECT_TRUE(accion.Actualizar()) << alcanzable;
        EXPECT_EQ((tropa->DarFlags() & 0x1000u) != 0, alcanzable) << "the charging flag";
        EXPECT_EQ(tropa->DarMana(), alcanzable ? 470 : 500) << "the charge's cost, once";
        EXPECT_EQ(tropa->TieneHabilidadActivaDef(carga), alcanzable) << "the charge's effect";
        EXPECT_FLOAT_EQ(tropa->DarVelocidad(), alcanzable ? paso * 1.3f : paso);
        if (alcanzable) {
            EXPECT_FLOAT_EQ(tropa->DarMovimiento()->DarVelocidad(), paso * 1.3f)
                << "the troop walks at the charge's pace at once";
        }
        tropa->QuitarTodosLosEfectos();
        accion.End();
        EXPECT_EQ(tropa->DarControl().DarHabilidadEnCurso(), nullptr);
    }
}

}  // namespace
