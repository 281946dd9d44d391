// The behaviour and brain factories: which numbers each variant makes, the classes a troop and a
// soldier get from their unit type's base, and the save of every class under its number.
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "combat/Cerebro.h"
#include "combat/CerebroFamiliar.h"
#include "combat/FabricaComportamientos.h"
#include "tests/combat/MundoComportamientos.h"
#include "troops/CerebroTropa.h"
#include "world/NombresInternos.h"

namespace {

// For classes with virtual functions typeid of a reference gives the class of the object itself,
// not of the declared type. So two objects both held through base pointers still compare as
// different when the loader made another subclass.
template <class T>
bool MismaClase(const T& a, const T& b) {
    return typeid(a) == typeid(b);
}

// One troop of Roma serves the whole fixture: the behaviours and brains under test are initialised
// on it or on its soldier, and the same context goes with every write and read.
class FabricasCombateTest : public MundoComportamientos {
protected:
    // The base set-up comes first because roma and mundo are used right after it. The context must
    // hold its world, troop and soldier before any Serializar call receives it.
    void SetUp() override {
        MundoComportamientos::SetUp();
        propia = Tropa(roma, 10.0f);
        // A fatal failure here leaves SetUp at once, so neither the context nor a test body works
        // with a null troop.
        ASSERT_NE(propia, nullptr);
        contexto.PonerMundo(&mundo);
        contexto.PonerTropa(propia);
        contexto.PonerUnidad(Soldado(propia));
    }
    // The object saved after its number, then the number read back and the object made by the
    // loader's factory and read: the loaded object, or null when a step fails.
    template <class T, class FCrear, class FNumero>
    std::unique_ptr<T> GuardarYCargar(T* guardado, FCrear crear, FNumero numero) {
        // One lambda serves both directions, so the written and the read layout cannot drift
        // apart: the number first, then the object's own data. It returns 0 on success, and on
        // reading it fills *objeto.
        auto pasar = [&](bool escribir, T** objeto) {
            return prueba::Pasar(ruta, escribir, [&](CArchivo* archivo) {
                // On reading, -1 is only the starting value that SerializarEntero replaces with
                // the stored number.
                int tipo = escribir ? numero(*objeto) : -1;
                if (archivo->SerializarEntero(&tipo) != 0) {
                    return 1;
                }
                // Writing skips the factory through the short circuit and keeps the caller's
                // object. Reading assigns the new object inside the condition, so a number the
                // factory refuses ends the pass before Serializar is called on null.
                if (!escribir && !(*objeto = crear(tipo))) {
                    return 1;
                }
                return (*objeto)->Serializar(archivo, &contexto);
            });
        };
        T* leido = nullptr;
        // The write must come first, as the read uses the same path. If it fails, the second pass
        // never runs and leido stays null.
        const bool bien = pasar(true, &guardado) == 0 && pasar(false, &leido) == 0;
        // Ownership is taken before the outcome is looked at, so an object that was made but
        // failed to load is still freed.
        std::unique_ptr<T> resultado(leido);
        // The explicit move is needed because the operand of a conditional expression is not moved
        // by itself, and a unique_ptr cannot be copied.
        return bien ? std::move(resultado) : nullptr;
    }

    CTropa* propia = nullptr;
    CContextoSerializacion contexto;
};

// Each result goes straight into a unique_ptr, so an object made against the expectation is freed
// too. The numbers probe the edges between families: 3 makes a troop behaviour but no soldier one,
// and 16 is refused by both.
TEST_F(FabricasCombateTest, EachVariantRefusesTheNumbersOutsideItsFamily) {
    EXPECT_EQ(std::unique_ptr<CComportamientoTropa>(CrearComportamientoTropa(17)), nullptr);
    EXPECT_EQ(std::unique_ptr<CComportamientoTropa>(CrearComportamientoTropa(16)), nullptr);
    EXPECT_EQ(std::unique_ptr<CComportamientoUnidad>(CrearComportamientoUnidad(3)), nullptr);
    EXPECT_EQ(std::unique_ptr<CComportamientoUnidad>(CrearComportamientoUnidad(16)), nullptr);
    EXPECT_EQ(std::unique_ptr<CComportamiento>(CrearComportamiento(30)), nullptr);
    EXPECT_EQ(std::unique_ptr<CComportamiento>(CrearComportamiento(-1)), nullptr);
    // The critter factory refuses the two troop brain numbers, although CrearCerebro does make
    // objects for them, as the brain test further down checks.
    EXPECT_EQ(std::unique_ptr<CCerebro>(CrearCerebroCritter(kTipoCerebroTropa)), nullptr);
    EXPECT_EQ(std::unique_ptr<CCerebro>(CrearCerebroCritter(kTipoCerebroFamiliar)), nullptr);
    EXPECT_EQ(std::unique_ptr<CCerebroTropa>(CrearCerebroTropa(7)), nullptr);
    EXPECT_EQ(std::unique_ptr<CCerebroTropa>(CrearCerebroTropa(-1)), nullptr);
    EXPECT_EQ(std::unique_ptr<CCerebro>(CrearCerebro(8)), nullptr);
    // A number refused by a family factory can still be good for the general one: this one yields
    // an object that reports the same number.
    std::unique_ptr<CComportamiento> proyectil(CrearComportamiento(kComportamientoProyectil));
    ASSERT_NE(proyectil, nullptr);
    EXPECT_EQ(proyectil->DarTipo(), kComportamientoProyectil);
}

// The rows show what each choice depends on. With FLAG_NO_ATAQUE the troop class is 15 for each
// base listed. The soldier class turns from 17 into 29 for LOBO_SCOUT and TORRE_ASALTO, while
// CABALLERIA_ARQUERA keeps 18. The brain follows the base alone, and LOBO does not count as
// LOBO_SCOUT.
TEST_F(FabricasCombateTest, TheBaseNameAndNoAttackChooseTheClassesOfTroopsSoldiersAndBrains) {
    struct TCaso {
        const char* base;
        uint32_t flags;
        int32_t tropa;
        int32_t unidad;
        int32_t cerebro;
    } casos[] = {
        {"PIQUERO_ELITE", FLAG_NO_ATAQUE, 15, 28, kTipoCerebroTropa},
        {"LOBO_SCOUT", FLAG_NO_ATAQUE, 15, 29, kTipoCerebroFamiliar},
        {"LOBO_SCOUT", 0, 14, 17, kTipoCerebroFamiliar},
        {"MEDICO", 0, 14, 17, kTipoCerebroTropa},
        {"CABALLERIA_ARQUERA", FLAG_NO_ATAQUE, 15, 18, kTipoCerebroTropa},
        {"CABALLERIA_ARQUERA", 0, 1, 18, kTipoCerebroTropa},
        {"HONDERO", 0, 1, 24, kTipoCerebroTropa},
        {"CAZADOR", 0, 4, 18, kTipoCerebroTropa},
        {"CENTURION_A_PIE", 0, 5, 19, kTipoCerebroTropa},
        {"CABALLERIA_GERMANA", 0, 6, 20, kTipoCerebroTropa},
        {"CABALLERIA_PARTHA", 0, 7, 21, kTipoCerebroTropa},
        {"CUADRIGA", 0, 8, 22, kTipoCerebroTropa},
        {"GALO_ESPADON", 0, 10, 23, kTipoCerebroTropa},
        {"GLADIADOR", 0, 10, 25, kTipoCerebroTropa},
        {"INFANTERIA_PESADA", 0, 11, 26, kTipoCerebroTropa},
        {"PIQUERO", 0, 12, 27, kTipoCerebroTropa},
        {"LOBO", 0, 10, 25, kTipoCerebroTropa},
        {"BALLESTA_MOVIL", 0, 2, 17, kTipoCerebroTropa},
        {"CATAPULTA", 0, 3, 17, kTipoCerebroTropa},
        {"ESCALA", 0, 9, 17, kTipoCerebroTropa},
        {"TORRE_ASALTO", 0, 13, 17, kTipoCerebroTropa},
        {"TORRE_ASALTO", FLAG_NO_ATAQUE, 15, 29, kTipoCerebroTropa},
        // The ram's class (0) is only re-created from a save.
        {"ARIETE", 0, 14, 17, kTipoCerebroTropa},
    };
    // A fresh type for each row leaves base and flags as the only differences. The flags are
    // printed with the base because some bases appear twice.
    for (const TCaso& c : casos) {
        TDefUnidad tipo;
        tipo.base = InternarNombre(c.base);
        tipo.flags = c.flags;
        EXPECT_EQ(TipoComportamientoTropa(&tipo), c.tropa) << c.base << " " << c.flags;
        EXPECT_EQ(TipoComportamientoUnidad(&tipo), c.unidad) << c.base << " " << c.flags;
        EXPECT_EQ(TipoCerebroTropa(&tipo), c.cerebro) << c.base;
    }
    // A null type is accepted by the three choosers and gives the plain class of each family.
    EXPECT_EQ(TipoComportamientoTropa(nullptr), kComportamientoTropa);
    EXPECT_EQ(TipoComportamientoUnidad(nullptr), kComportamientoUnidad);
    EXPECT_EQ(TipoCerebroTropa(nullptr), kTipoCerebroTropa);
}

TEST_F(FabricasCombateTest, ATroopMadeOfAFamiliarTypeGetsTheFamiliarBrain) {
    CDefinicionesTropaPrueba::Unidad("LOBEZNO", "LOBO_SCOUT", -1, "CUADRO")->flags |=
        FLAG_NO_ATAQUE;
    // The troop is made after the flag is on its type, so the choice of behaviour can see it. The
    // type's own name differs from its base, which shows that the base decides.
    CTropa* lobo = Tropa(roma, 20.0f, "LOBEZNO");
    ASSERT_NE(lobo, nullptr);
    ASSERT_NE(lobo->DarCerebro(), nullptr);
    EXPECT_EQ(lobo->DarCerebro()->DarTipo(), kTipoCerebroFamiliar);
    EXPECT_EQ(lobo->DarCerebro()->DarTipoCerebro(), kTipoCerebroFamiliar);
    // The numbers are only what the object says of itself; the cast proves that its class really
    // is the familiar one.
    EXPECT_NE(dynamic_cast<CCerebroFamiliar*>(lobo->DarCerebro()), nullptr);
    EXPECT_EQ(lobo->DarComportamiento()->DarTipo(), kComportamientoTropaSinAtaque);
}

// The loop also covers 0, which the factory makes although the choice by base name gives ARIETE
// 14.
TEST_F(FabricasCombateTest, EveryTroopBehaviourSavedUnderItsNumberLoadsBackAsItsClass) {
    for (int32_t tipo = 0; tipo <= kComportamientoTropaSinAtaque; ++tipo) {
        std::unique_ptr<CComportamientoTropa> guardado(CrearComportamientoTropa(tipo));
        ASSERT_NE(guardado, nullptr) << tipo;
        EXPECT_EQ(guardado->DarTipo(), tipo);
        // This second number is the one written to the save, so it has to agree with DarTipo for
        // the loader's factory to find the class again.
        EXPECT_EQ(guardado->DarTipoComportamientoTropa(), tipo);
        ASSERT_EQ(guardado->InitTropa(propia), 0) << tipo;
        // Only a borrowed pointer is passed; guardado keeps its object alive for the comparison of
        // classes below.
        std::unique_ptr<CComportamientoTropa> leido = GuardarYCargar(
            guardado.get(), CrearComportamientoTropa,
            [](CComportamientoTropa* c) { return c->DarTipoComportamientoTropa(); });
        ASSERT_NE(leido, nullptr) << tipo;
        EXPECT_TRUE(MismaClase(*leido, *guardado)) << tipo;
    }
}

TEST_F(FabricasCombateTest, EverySoldierBehaviourSavedUnderItsNumberLoadsBackAsItsClass) {
    for (int32_t tipo = kComportamientoUnidad; tipo <= kComportamientoUnidadSinAtaque; ++tipo) {
        std::unique_ptr<CComportamientoUnidad> guardado(CrearComportamientoUnidad(tipo));
        ASSERT_NE(guardado, nullptr) << tipo;
        EXPECT_EQ(guardado->DarTipo(), tipo);
        EXPECT_EQ(guardado->DarTipoComportamientoUnidad(), tipo);
        // Soldier behaviours are initialised on a soldier, where the troop ones take the troop
        // itself.
        ASSERT_EQ(guardado->Init(Soldado(propia)), 0) << tipo;
        std::unique_ptr<CComportamientoUnidad> leido = GuardarYCargar(
            guardado.get(), CrearComportamientoUnidad,
            [](CComportamientoUnidad* c) { return c->DarTipoComportamientoUnidad(); });
        ASSERT_NE(leido, nullptr) << tipo;
        EXPECT_TRUE(MismaClase(*leido, *guardado)) << tipo;
    }
}

TEST_F(FabricasCombateTest, EveryTroopBrainSavedUnderItsNumberLoadsBackAsItsClass) {
    for (int32_t tipo : {kTipoCerebroTropa, kTipoCerebroFamiliar}) {
        std::unique_ptr<CCerebroTropa> guardado(CrearCerebroTropa(tipo));
        ASSERT_NE(guardado, nullptr) << tipo;
        EXPECT_EQ(guardado->DarTipo(), tipo);
        EXPECT_EQ(guardado->DarTipoCerebro(), tipo);
        // The general factory has to know the troop brains as well. The temporary brain is freed
        // at the end of the statement.
        EXPECT_NE(std::unique_ptr<CCerebro>(CrearCerebro(tipo)), nullptr);
        ASSERT_EQ(guardado->Init(propia), 0);
        std::unique_ptr<CCerebroTropa> leido = GuardarYCargar(
            guardado.get(), CrearCerebroTropa, [](CCerebroTropa* c) { return c->DarTipoCerebro(); });
        ASSERT_NE(leido, nullptr) << tipo;
        EXPECT_TRUE(MismaClase(*leido, *guardado)) << tipo;
        // Init was never called on the loaded brain, so its initialised state must come from
        // Serializar.
        EXPECT_TRUE(leido->EstaInicializado());
    }
}

}  // namespace
