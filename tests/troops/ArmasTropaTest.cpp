// A troop's weapon and defence values with every source of bonus (its formation, its modifier
// effects, its centurion and its ability action), and the weapon it chooses: its carrier's, the
// thrown ability's, the effects', its type's or its formation's.
#include <gtest/gtest.h>

#include "base/GestorMemoria.h"
#include "base/Texto.h"
#include "combat/ComportamientoTropa.h"
#include "defs/DefArma.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "defs/GrupoArmas.h"
#include "tests/combat/AccionHabilidadPrueba.h"
#include "tests/structures/TorreDefensaPrueba.h"

namespace {

// Two fixtures share the file: this one works with a troop in the open, ArmasContenedorTest with
// archers in a tower. Bonuses are percentages that are summed first and then applied once to the
// base value, with fractions dropped and the result held at 0. The helpers ask the troop for its
// values again on each call, so a test can switch a source on or off and compare. Weapon choices
// are recognised by their reach, which differs for each candidate in a test.
class ArmasTropaTest : public HabilidadPrueba {
protected:
    void SetUp() override {
        HabilidadPrueba::SetUp();
        // Taken with Reservar because TearDown gives them back with Liberar.
        filas.bonificacionDanyo = static_cast<TDanyo*>(Reservar(sizeof(TDanyo)));
        filas.bonificacionDefensa = static_cast<TDanyo*>(Reservar(sizeof(TDanyo)));
        *filas.bonificacionDanyo = TDanyo{};
        *filas.bonificacionDefensa = TDanyo{};
        // The order is melee, projectile, fire, blow, building. Five different numbers make a
        // mix-up between kinds visible.
        espada.danyo = TDanyo{9, 7, 3, 5, 4};
        filas.armaCuerpoCuerpo = &espada;
        auto* escudos = CrearDefinicion<TDanyoNombrado>();
        CopiarTexto(escudos->nombre, "ESCUDOS");
        escudos->danyo = TDanyo{10, 10, 10, 10, 10};
        ASSERT_NE(soldado->danyosEstado.Anyadir(escudos), nullptr);
        // The formation only names its defence state; the values are found under that name in the
        // list of the soldiers' type, filled just above.
        CopiarTexto(filas.defensa, "ESCUDOS");
    }
    void TearDown() override {
        Liberar(filas.bonificacionDanyo);
        Liberar(filas.bonificacionDefensa);
        // The pointers are cleared before the base TearDown runs, so nothing that looks at the
        // formation later finds freed memory.
        filas.bonificacionDanyo = filas.bonificacionDefensa = nullptr;
        HabilidadPrueba::TearDown();
    }
    // Five increments of an ability in the file's order of its blocks: melee, projectile, fire,
    // building, blow. They count as percentages whatever their absolute flag, so half are marked
    // absolute.
    static TValoresDanyo Incrementos(float melee, float proyectil, float incendio, float edificio,
                                     float golpe) {
        // Building comes before blow here, the other way round from TDanyo, so the last two values
        // swap places when compared with an expected result.
        return TValoresDanyo{Valor(true, melee, 0), Valor(false, proyectil, 0),
                             Valor(true, incendio, 0), Valor(false, edificio, 0),
                             Valor(true, golpe, 0)};
    }
    // A centurion joins the troop with its type's attack and defence bonuses.
    void Centurion(CTropa* tropa, const TDanyo& ataque, const TDanyo& defensa) {
        // The bonuses sit in the centurion's type, not in the unit, so they have to be there for
        // the troop to add them once he has joined.
        TDefUnidad* tipo = CDefinicionesTropaPrueba::Unidad("CENTURION", "CENTURION",
                                                            ESPECIAL_CENTURION, "CUADRO");
        tipo->ataqueEspecial = CrearDefinicion<TDanyo>();
        tipo->defensaEspecial = CrearDefinicion<TDanyo>();
        *tipo->ataqueEspecial = ataque;
        *tipo->defensaEspecial = defensa;
        auto* jefe = new CUnidad;
        ASSERT_EQ(jefe->Init("CENTURION", CrearVector3(10.0f, 0.0f, 10.0f), 0.0f, &mundo), 0);
        ASSERT_TRUE(tropa->AnyadirUnidad(jefe));
    }
    // A weapon of the soldiers' type for the state, its flags and its reach, which tells the
    // weapons apart.
    TDefArma* ArmaDelTipo(const char* estado, uint32_t flags, float alcance) {
        TDefArma* arma = HabilidadPrueba::Arma(estado, 0.0f, alcance);
        arma->flags = flags;
        return arma;
    }
    // Passes -1, meaning that no target is given.
    static float AlcanceElegida(const CTropa* tropa) {
        TDefArma arma;
        tropa->ElegirArma(&arma, -1);
        return arma.rangoMax;
    }
    static TDanyo Arma(const CTropa* tropa) {
        TDefArma arma;
        tropa->DarArma(&arma);
        return arma.danyo;
    }
    // The troop reports its defence through the first five values of its extension, in the same
    // order as TDanyo.
    static TDanyo Defensa(const CTropa* tropa) {
        TExtensionEnte extension;
        tropa->DarExtension(&extension);
        const int32_t* v = extension.valores;
        return TDanyo{v[0], v[1], v[2], v[3], v[4]};
    }
    // Compares kind by kind, so a failure tells which of the five is wrong.
    static void Igual(const TDanyo& danyo, const TDanyo& esperado, const char* que) {
        EXPECT_EQ(danyo.melee, esperado.melee) << que;
        EXPECT_EQ(danyo.proyectil, esperado.proyectil) << que;
        EXPECT_EQ(danyo.incendio, esperado.incendio) << que;
        EXPECT_EQ(danyo.golpe, esperado.golpe) << que;
        EXPECT_EQ(danyo.edificio, esperado.edificio) << que;
    }

    TDefArma espada;
};

// Melee starts at 9. The formation's 20 and the centurion's 50 make 170 %, or 15.3, kept as 15.
// The modifier's 30 brings it to 200 %, which is 18. Applying the bonuses one after another would
// give other numbers.
TEST_F(ArmasTropaTest, DamageSumsTheFormationTheModifierEffectsAndTheCenturion) {
    filas.bonificacionDanyo->melee = 20;
    TDefHabilidad* furia = Habilidad("FRENESI", FLAG_MODIFICADOR);
    furia->incrementoAtaque = Incrementos(30, -150, 0, 50, 100);
    // Only modifiers add their increments.
    TDefHabilidad* otra = Habilidad("FISICO", 0);
    // Large enough that the result could not be missed if an ability without the modifier flag
    // were counted.
    otra->incrementoAtaque = Incrementos(1000, 1000, 1000, 1000, 1000);
    CTropa* tropa = Tropa(4, &filas);
    Centurion(tropa, TDanyo{50, 0, 0, 0, 0}, TDanyo{});
    tropa->ActivarHabilidad(otra, nullptr);
    Igual(Arma(tropa), TDanyo{15, 7, 3, 5, 4}, "formation and centurion");
    tropa->ActivarHabilidad(furia, nullptr);
    // Melee 200 %; projectile -50 % held at 0; blow 200 %; building 150 %.
    Igual(Arma(tropa), TDanyo{18, 0, 3, 10, 6}, "with the modifier on");
    TDefArma elegida;
    // The chosen weapon carries the same bonuses as the one DarArma gives.
    tropa->ElegirArma(&elegida, -1);
    Igual(elegida.danyo, TDanyo{18, 0, 3, 10, 6}, "the chosen weapon");
    // Back to the earlier values exactly: the bonus is worked out on request and leaves nothing
    // behind in the weapon.
    tropa->QuitarEfecto(furia);
    Igual(Arma(tropa), TDanyo{15, 7, 3, 5, 4}, "once it is off");
}

TEST_F(ArmasTropaTest, DefenceSumsTheSameSourcesAndTheAbilityActionInProgress) {
    filas.bonificacionDefensa->melee = 20;
    TDefHabilidad* furia = Habilidad("FRENESI", FLAG_MODIFICADOR);
    // Projectile falls to -100 % and is held at 0, as with damage.
    furia->incrementoDefensa = Incrementos(30, -200, 0, 0, 100);
    TDefHabilidad* escudo = Habilidad("DISPARO_RAPIDO", FLAG_LANZABLE);
    // Of the defence state's values: 40 absolute on melee, 100 % of 10 on building.
    escudo->incrementoDefensa = TValoresDanyo{Valor(true, 40.0f, 0), {}, {},
                                              Valor(false, 100.0f, 0), {}};
    CTropa* tropa = Tropa(4, &filas);
    Centurion(tropa, TDanyo{}, TDanyo{50, 0, 0, 0, 0});
    // 10 at 170 % gives 17; the kinds without a bonus keep their 10.
    Igual(Defensa(tropa), TDanyo{17, 10, 10, 10, 10}, "formation and centurion");
    tropa->ActivarHabilidad(furia, nullptr);
    Igual(Defensa(tropa), TDanyo{20, 0, 10, 20, 10}, "with the modifier on");
    // This ability is no modifier: it counts through the action it starts, so the action must
    // exist before the defence is read again.
    ASSERT_EQ(tropa->DarControl().EjecutarHabilidad(escudo, -1, CrearVector2D(12.0f, 10.0f)), 1);
    ASSERT_NE(tropa->DarControl().DarAccion(), nullptr);
    // Melee 200 + 40; building 100 + 10.
    Igual(Defensa(tropa), TDanyo{24, 0, 10, 20, 11}, "while the ability action runs");
    tropa->DarControl().BorrarAccion();
    Igual(Defensa(tropa), TDanyo{20, 0, 10, 20, 10}, "once it has ended");
}

// Modifier effects add their share of the formation's speed; FISICO's counts only while running.
TEST_F(ArmasTropaTest, SpeedAddsTheModifierEffectsIncrementsAndFisicosOnlyWhileRunning) {
    filas.velocidad = 4.0f;
    filas.velocidadCorrer = 8.0f;
    TDefHabilidad* prisa = Habilidad("PRISA", FLAG_MODIFICADOR);
    prisa->incrementoVelocidad = Valor(false, 50.0f, 0);
    TDefHabilidad* lastre = Habilidad("LASTRE", FLAG_MODIFICADOR);
    // Marked absolute, yet it counts as -25 % of the speed and not as 25 units less.
    lastre->incrementoVelocidad = Valor(true, -25.0f, 0);
    TDefHabilidad* fisico = Habilidad("FISICO", 0);
    fisico->incrementoVelocidad = Valor(false, 100.0f, 0);
    CTropa* tropa = Tropa(4, &filas);
    tropa->ActivarHabilidad(fisico, nullptr);
    EXPECT_FLOAT_EQ(tropa->DarVelocidadAndar(), 4.0f) << "FISICO is no modifier";
    tropa->ActivarHabilidad(prisa, nullptr);
    tropa->ActivarHabilidad(lastre, nullptr);
    // The two shares are added before they are applied: 4 x 1.25 = 5. One after the other they
    // would give 4.5.
    EXPECT_FLOAT_EQ(tropa->DarVelocidadAndar(), 5.0f) << "+50 % and -25 % of 4";
    EXPECT_FLOAT_EQ(tropa->DarVelocidadCorrer(), 10.0f) << "of the run speed when not running";
    tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_CORRIENDO);
    // 50 - 25 + 100 makes 125 % more: 8 x 2.25 = 18.
    EXPECT_FLOAT_EQ(tropa->DarVelocidadCorrer(), 18.0f) << "and FISICO's 100 % while running";
}

// Each step adds a source that outranks the ones before it without removing them, so the reach
// climbs from 1 to 4 and falls back to 3 when the thrown ability is replaced.
TEST_F(ArmasTropaTest, TheThrownAbilityTheEffectsTheTypeAndTheFormationGiveTheWeaponInThatOrder) {
    espada.rangoMax = 1.0f;
    TDefArma propia;
    propia.rangoMax = 2.0f;
    // Shares its name with the fire ability but has one flag too many. It must lose to ARDIENTE,
    // whose flags are exactly the effects', so a reach of 2.5 would mean a match by name or by
    // only some flags.
    ArmaDelTipo("DISPARO_FUEGO", FLAG_ARMA_FUEGO | FLAG_ARMA_METRALLA, 2.5f);
    ArmaDelTipo("ARDIENTE", FLAG_ARMA_FUEGO, 3.0f);
    ArmaDelTipo("PILUM", 0, 4.0f);
    TDefHabilidad* pilum = Habilidad("PILUM", FLAG_ATAQUE_ARROJADIZO);
    TDefHabilidad* frenesi = Habilidad("FRENESI", 0);
    TDefHabilidad* fuego = Habilidad("DISPARO_FUEGO", FLAG_MODIFICADOR);
    fuego->estadoArma = FLAG_ARMA_FUEGO;
    CTropa* tropa = Tropa(4, &filas);
    EXPECT_FLOAT_EQ(AlcanceElegida(tropa), 1.0f) << "the formation's";
    soldado->armaEspecial = &propia;
    EXPECT_FLOAT_EQ(AlcanceElegida(tropa), 2.0f) << "the type's own";
    tropa->ActivarHabilidad(fuego, nullptr);
    EXPECT_FLOAT_EQ(AlcanceElegida(tropa), 3.0f) << "the weapon whose flags are the effects'";
    tropa->DarControl().PonerHabilidadEnCurso(pilum);
    EXPECT_FLOAT_EQ(AlcanceElegida(tropa), 4.0f) << "the thrown ability's";
    // Without the throwing flag, the ability in progress has no say and the effects' weapon
    // returns.
    tropa->DarControl().PonerHabilidadEnCurso(frenesi);
    EXPECT_FLOAT_EQ(AlcanceElegida(tropa), 3.0f) << "an ability that throws nothing";
    EXPECT_FLOAT_EQ(tropa->DarAlcanceArma(), 1.0f) << "the reach stays the formation weapon's";
}

using prueba::kTorre;

// Roma's archers in the tower at (16, 16), Roma's race with a weapon for shooting from it, and
// Galia's troops around.
class ArmasContenedorTest : public prueba::TorreDefensaPrueba {
protected:
    // Prepares the two weapons the tests tell apart: the formation's bow with a reach of 4 and the
    // tower weapon with 8. The definition has to exist before LevantarTorre, and Roma needs its
    // race because the tower weapon is found by it.
    void SetUp() override {
        TorreDefensaPrueba::SetUp();
        TDefEstructura* definicion = Definicion("TORRE", 1000, 0, "", "TORRE_DEFENSA");
        definicion->capacidadCarga = 4;
        definicion->maxTropas = 3;
        CDefinicionesTropaPrueba::Unidad("ARQUERO", "ARQUERO", -1, "CUADRO");
        arco.tipo = TIPO_DISTANCIA;
        arco.rangoMax = 4.0f;
        conArco.armaDistancia = &arco;
        conArco.flags = FLAG_MOVIBLE;
        ASSERT_NO_FATAL_FAILURE(LevantarTorre());
        roma->PonerRaza(CDefinicionesTropaPrueba::Raza("Romanos", nullptr));
        auto* grupo = CrearDefinicion<CGrupoArmas>();
        // The group is tied to the soldiers' type by this name, which must be the one Tropa
        // creates them with.
        CopiarTexto(grupo->tipoUnidad, "ARQUERO");
        ASSERT_TRUE(DarListaGruposArmas()->Anyadir(grupo));
        desdeTorre = CrearDefinicion<TDefArma>();
        CopiarTexto(desdeTorre->raza, "Romanos");
        CopiarTexto(desdeTorre->estado, "TORRE");
        // This flag is what makes it a weapon for use from a carrier; the last check of the test
        // below clears it and the bow comes back.
        desdeTorre->flags = FLAG_ARMA_CONTENEDOR;
        desdeTorre->rangoMax = 8.0f;
        ASSERT_EQ(grupo->armas.Insertar(desdeTorre, -1), 0);
    }
    CTropa* Tropa(CCivilizacion* civilizacion, TVector2D punto) {
        CTropa* tropa = mundo.CrearTropa(civilizacion, 0.0f, CrearVector3(punto.x, 0, punto.z), 4,
                                         "ARQUERO", "CUADRO", false);
        EXPECT_NE(tropa, nullptr);
        if (tropa) {
            tropa->PonerDefFormacion(&conArco);
        }
        return tropa;
    }
    // With -1 the choice uses the target of the troop's behaviour; a handle given here takes its
    // place.
    static float AlcanceElegida(const CTropa* tropa, int32_t idObjetivo) {
        TDefArma arma;
        tropa->ElegirArma(&arma, idObjetivo);
        return arma.rangoMax;
    }

    TDefArma arco;
    CDefFormacion conArco;
    TDefArma* desdeTorre = nullptr;
};

// The reach is a strict limit: at 7 the target gets the weapon of 8, at exactly 8 it gets the bow.
TEST_F(ArmasContenedorTest, FromACarrierTheRacesWeaponForItServesTargetsWithinItsReach) {
    // The archers start on the tower's own point, so distances to the targets are the same before
    // and after boarding, and only the carrier makes the difference.
    CTropa* arqueros = Tropa(roma, kTorre);
    CTropa* cerca = Tropa(galia, {kTorre.x + 7.0f, kTorre.z});
    CTropa* lejos = Tropa(galia, {kTorre.x + 8.0f, kTorre.z});
    ASSERT_TRUE(arqueros && cerca && lejos);
    arqueros->DarComportamiento()->PonerObjetivoActual(cerca->DarHandle(), false);
    EXPECT_FLOAT_EQ(AlcanceElegida(arqueros, -1), 4.0f) << "outside the tower";
    EXPECT_FLOAT_EQ(arqueros->DarAlcanceArmaContenedor(), 0.0f)
        << "no carrier: the empty weapon's reach";
    Meter(arqueros);
    ASSERT_EQ(arqueros->DarContenedorObjetivo(), ocupacion);
    EXPECT_FLOAT_EQ(arqueros->DarAlcanceArmaContenedor(), 8.0f);
    EXPECT_FLOAT_EQ(AlcanceElegida(arqueros, -1), 8.0f) << "the behaviour's target in reach";
    // The behaviour still aims at the near troop, so the bow here shows that the given target is
    // the one measured.
    EXPECT_FLOAT_EQ(AlcanceElegida(arqueros, lejos->DarHandle()), 4.0f) << "not below its reach";
    // With the behaviour's target gone, being in the tower is not enough: some target must be
    // within reach for its weapon to be chosen.
    arqueros->DarComportamiento()->PonerObjetivoActual(-1, false);
    EXPECT_FLOAT_EQ(AlcanceElegida(arqueros, -1), 4.0f) << "no target";
    EXPECT_FLOAT_EQ(AlcanceElegida(arqueros, cerca->DarHandle()), 8.0f) << "the given target";
    desdeTorre->flags = 0;
    EXPECT_FLOAT_EQ(AlcanceElegida(arqueros, cerca->DarHandle()), 4.0f) << "not a carrier's weapon";
}

}  // namespace
