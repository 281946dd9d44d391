// A troop's weapon and defence values with every source of bonus (its formation, its modifier
// effects, its centurion and its ability action), and the weapon it chooses: the thrown
// ability's, the effects', its type's or its formation's.
#include <gtest/gtest.h>

#include "base/GestorMemoria.h"
#include "base/Texto.h"
#include "defs/DefArma.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "tests/combat/AccionHabilidadPrueba.h"

namespace {

class ArmasTropaTest : public HabilidadPrueba {
protected:
    void SetUp() override {
        HabilidadPrueba::SetUp();
        filas.bonificacionDanyo = static_cast<TDanyo*>(Reservar(sizeof(TDanyo)));
        filas.bonificacionDefensa = static_cast<TDanyo*>(Reservar(sizeof(TDanyo)));
        *filas.bonificacionDanyo = TDanyo{};
        *filas.bonificacionDefensa = TDanyo{};
        espada.danyo = TDanyo{9, 7, 3, 5, 4};
        filas.armaCuerpoCuerpo = &espada;
        auto* escudos = CrearDefinicion<TDanyoNombrado>();
        CopiarTexto(escudos->nombre, "ESCUDOS");
        escudos->danyo = TDanyo{10, 10, 10, 10, 10};
        ASSERT_NE(soldado->danyosEstado.Anyadir(escudos), nullptr);
        CopiarTexto(filas.defensa, "ESCUDOS");
    }
    void TearDown() override {
        Liberar(filas.bonificacionDanyo);
        Liberar(filas.bonificacionDefensa);
        filas.bonificacionDanyo = filas.bonificacionDefensa = nullptr;
        HabilidadPrueba::TearDown();
    }
    // Five increments of an ability in the file's order of its blocks: melee, projectile, fire,
    // building, blow. They count as percentages whatever their absolute flag, so half are marked
    // absolute.
    static TValoresDanyo Incrementos(float melee, float proyectil, float incendio, float edificio,
                                     float golpe) {
        return TValoresDanyo{Valor(true, melee, 0), Valor(false, proyectil, 0),
                             Valor(true, incendio, 0), Valor(false, edificio, 0),
                             Valor(true, golpe, 0)};
    }
    // A centurion joins the troop with its type's attack and defence bonuses.
    void Centurion(CTropa* tropa, const TDanyo& ataque, const TDanyo& defensa) {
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
    static TDanyo Arma(const CTropa* tropa) {
        TDefArma arma;
        tropa->DarArma(&arma);
        return arma.danyo;
    }
    static TDanyo Defensa(const CTropa* tropa) {
        TExtensionEnte extension;
        tropa->DarExtension(&extension);
        const int32_t* v = extension.valores;
        return TDanyo{v[0], v[1], v[2], v[3], v[4]};
    }
    static void Igual(const TDanyo& danyo, const TDanyo& esperado, const char* que) {
        EXPECT_EQ(danyo.melee, esperado.melee) << que;
        EXPECT_EQ(danyo.proyectil, esperado.proyectil) << que;
        EXPECT_EQ(danyo.incendio, esperado.incendio) << que;
        EXPECT_EQ(danyo.golpe, esperado.golpe) << que;
        EXPECT_EQ(danyo.edificio, esperado.edificio) << que;
    }

    TDefArma espada;
};

TEST_F(ArmasTropaTest, DamageSumsTheFormationTheModifierEffectsAndTheCenturion) {
    filas.bonificacionDanyo->melee = 20;
    TDefHabilidad* furia = Habilidad("FRENESI", FLAG_MODIFICADOR);
    furia->incrementoAtaque = Incrementos(30, -150, 0, 50, 100);
    // Only modifiers add their increments.
    TDefHabilidad* otra = Habilidad("FISICO", 0);
    otra->incrementoAtaque = Incrementos(1000, 1000, 1000, 1000, 1000);
    CTropa* tropa = Tropa(4, &filas);
    Centurion(tropa, TDanyo{50, 0, 0, 0, 0}, TDanyo{});
    tropa->ActivarHabilidad(otra, nullptr);
    Igual(Arma(tropa), TDanyo{15, 7, 3, 5, 4}, "formation and centurion");
    tropa->ActivarHabilidad(furia, nullptr);
    // Melee 200 %; projectile -50 % held at 0; blow 200 %; building 150 %.
    Igual(Arma(tropa), TDanyo{18, 0, 3, 10, 6}, "with the modifier on");
    TDefArma elegida;
    tropa->ElegirArma(&elegida, -1);
    Igual(elegida.danyo, TDanyo{18, 0, 3, 10, 6}, "the chosen weapon");
    tropa->QuitarEfecto(furia);
    Igual(Arma(tropa), TDanyo{15, 7, 3, 5, 4}, "once it is off");
}

TEST_F(ArmasTropaTest, DefenceSumsTheSameSourcesAndTheAbilityActionInProgress) {
    filas.bonificacionDefensa->melee = 20;
    TDefHabilidad* furia = Habilidad("FRENESI", FLAG_MODIFICADOR);
    furia->incrementoDefensa = Incrementos(30, -200, 0, 0, 100);
    TDefHabilidad* escudo = Habilidad("DISPARO_RAPIDO", FLAG_LANZABLE);
    // Of the defence state's values: 40 absolute on melee, 100 % of 10 on building.
    escudo->incrementoDefensa = TValoresDanyo{Valor(true, 40.0f, 0), {}, {},
                                              Valor(false, 100.0f, 0), {}};
    CTropa* tropa = Tropa(4, &filas);
    Centurion(tropa, TDanyo{}, TDanyo{50, 0, 0, 0, 0});
    Igual(Defensa(tropa), TDanyo{17, 10, 10, 10, 10}, "formation and centurion");
    tropa->ActivarHabilidad(furia, nullptr);
    Igual(Defensa(tropa), TDanyo{20, 0, 10, 20, 10}, "with the modifier on");
    ASSERT_EQ(tropa->DarControl().EjecutarHabilidad(escudo, -1, CrearVector2D(12.0f, 10.0f)), 1);
    ASSERT_NE(tropa->DarControl().DarAccion(), nullptr);
    // Melee 200 + 40; building 100 + 10.
    Igual(Defensa(tropa), TDanyo{24, 0, 10, 20, 11}, "while the ability action runs");
    tropa->DarControl().BorrarAccion();
    Igual(Defensa(tropa), TDanyo{20, 0, 10, 20, 10}, "once it has ended");
}

}  // namespace
