// Troop needs: what each kind keeps, the requests they ask for and their records.
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ai/objectives/Necesidades.h"
#include "ai/strategies/Peticion.h"
#include "tests/ai/MundoPueblosPrueba.h"
#include "tests/ai/ObjetivosPrueba.h"
#include "tests/ai/TropasIAPrueba.h"

namespace {

class NecesidadesTest : public ObjetivosPrueba {
protected:
    // One need of each kind, every field away from its default.
    std::vector<std::unique_ptr<CNecesidadTropas>> UnaDeCadaTipo() {
        std::vector<std::unique_ptr<CNecesidadTropas>> necesidades;
        TPuntoRefuerzo punto;
        punto.cualquierDistancia = true;
        punto.x = 3.5f;
        punto.z = -2.25f;
        punto.zona = 6;
        auto refuerzo = std::make_unique<CNecesidadRefuerzo>();
        EXPECT_EQ(refuerzo->Init(&Cerebro(), 11, punto, ROL_ARQUERO | ROL_CENTURION, 700, 1400,
                                 true, 42),
                  0);
        necesidades.push_back(std::move(refuerzo));
        auto apoyo = std::make_unique<CNecesidadApoyo>();
        EXPECT_EQ(apoyo->Init(&Cerebro(), true, 3, 12, CrearVector2D(9.0f, 8.5f), 25.0f, 300, 900,
                              true, true),
                  0);
        necesidades.push_back(std::move(apoyo));
        auto ataque = std::make_unique<CNecesidadAtaqueTropas>();
        const std::vector<int32_t> enemigas{101, 202, 303};
        EXPECT_EQ(ataque->Init(&Cerebro(), 13, 7, 200, 600, 144.0f, CrearVector2D(1.0f, 2.0f),
                               &enemigas),
                  0);
        necesidades.push_back(std::move(ataque));
        auto conquista = std::make_unique<CNecesidadConquista>();
        EXPECT_EQ(conquista->Init(&Cerebro(), true, 2, -1, 77), 0);
        necesidades.push_back(std::move(conquista));
        return necesidades;
    }
};

TEST_F(NecesidadesTest, EveryKindComesBackByteForByteFromItsRecord) {
    for (const auto& necesidad : UnaDeCadaTipo()) {
        const int32_t tipo = necesidad->GetTipo();
        EXPECT_TRUE(necesidad->EstaActivo()) << tipo;
        const prueba::TBytesArchivo bytes = Guardar(necesidad.get());
        std::unique_ptr<CNecesidadTropas> leida(CrearNecesidadPorTipo(tipo));
        ASSERT_NE(leida, nullptr) << tipo;
        EXPECT_FALSE(leida->EstaActivo()) << tipo;
        ASSERT_EQ(Cargar(leida.get(), bytes), 0) << tipo;
        EXPECT_TRUE(leida->EstaActivo()) << tipo;
        EXPECT_EQ(leida->DarCerebro(), &Cerebro()) << tipo;
        EXPECT_EQ(leida->GetTipo(), tipo);
        EXPECT_EQ(Guardar(leida.get()), bytes) << tipo;
        // Cut short, the record fails.
        EXPECT_NE(Cargar(leida.get(), prueba::TBytesArchivo(bytes.begin(), bytes.end() - 1)), 0)
            << tipo;
    }
    EXPECT_EQ(CrearNecesidadPorTipo(4), nullptr);
    EXPECT_EQ(CrearNecesidadPorTipo(-1), nullptr);
}

TEST_F(NecesidadesTest, ASupportRecordKeepsThePriorityByteBetweenThePowers) {
    CNecesidadApoyo apoyo;
    ASSERT_EQ(apoyo.Init(&Cerebro(), false, 1, 5, CrearVector2D(2.0f, 4.0f), 10.0f, 0x01020304,
                         0x05060708, true, false),
              0);
    const prueba::TBytesArchivo bytes = Guardar(&apoyo);
    // Objective id, serving flag and civilization, then the point and the distance.
    const size_t potencias = 4 + 1 + 4 + 8 + 4;
    ASSERT_EQ(bytes.size(), potencias + 4 + 1 + 4 + 1);
    EXPECT_EQ(bytes[potencias], 0x04);
    EXPECT_EQ(bytes[potencias + 4], 1) << "the priority byte";
    EXPECT_EQ(bytes[potencias + 5], 0x08);
    EXPECT_EQ(bytes.back(), 0) << "waits after the fight";
}

TEST_F(NecesidadesTest, AnOwnersRecordNamesEachNeedByTypeAndRefusesAnUnknownOne) {
    for (const auto& necesidad : UnaDeCadaTipo()) {
        CNecesidadTropas* guardada = necesidad.get();
        const std::string ruta = prueba::RutaTemporal("necesidad", "propietario");
        ASSERT_EQ(prueba::Pasar(ruta, true,
                                [&](CArchivo* a) {
                                    return SerializarNecesidad(a, &contexto, &guardada);
                                }),
                  0);
        prueba::TBytesArchivo bytes = prueba::Leer(ruta);
        ASSERT_GE(bytes.size(), 5u);
        EXPECT_EQ(bytes[0], 1) << "present";
        int32_t tipo = 0;
        std::memcpy(&tipo, &bytes[1], 4);
        EXPECT_EQ(tipo, necesidad->GetTipo());

        CNecesidadTropas* leida = nullptr;
        const auto Leer = [&](const prueba::TBytesArchivo& datos) {
            prueba::Escribir(ruta, datos);
            return prueba::Pasar(ruta, false, [&](CArchivo* a) {
                return SerializarNecesidad(a, &contexto, &leida);
            });
        };
        ASSERT_EQ(Leer(bytes), 0);
        ASSERT_NE(leida, nullptr);
        EXPECT_EQ(leida->GetTipo(), tipo);
        delete leida;
        leida = nullptr;

        const int32_t desconocido = 9;
        std::memcpy(&bytes[1], &desconocido, 4);
        EXPECT_EQ(Leer(bytes), 1);
        EXPECT_EQ(leida, nullptr);
    }
}

TEST_F(NecesidadesTest, NoRequestIsMadeWithoutAReserve) {
    std::vector<CPeticion*> candidatas;
    for (const auto& necesidad : UnaDeCadaTipo()) {
        EXPECT_FALSE(necesidad->CrearPeticion(&candidatas, nullptr)) << necesidad->GetTipo();
    }
    EXPECT_TRUE(candidatas.empty());

    // A reinforcement need that is not to ask stays silent whatever the planner does.
    CNecesidadRefuerzo callada;
    ASSERT_EQ(callada.Init(&Cerebro(), 1, TPuntoRefuerzo{}, 0, 1, 2, true, -1), 0);
    EXPECT_TRUE(callada.DarSinPeticion());
    EXPECT_FALSE(callada.CrearPeticion(&candidatas, nullptr));
}

TEST_F(NecesidadesTest, AConquestNeedForAClaimedVillageIsMetWithoutARequest) {
    CPueblo* pueblo = prueba::AnyadirPueblo(&mundo, CrearVector2D(20.0f, 20.0f));
    ASSERT_NE(pueblo, nullptr);
    Cerebro().DarMemoria()->Init(&mundo, Cerebro().DarCivilizacion());
    ASSERT_NE(Cerebro().DarMemoria()->DarElemento(pueblo->DarHandle()), nullptr);

    CNecesidadConquista conquista;
    ASSERT_EQ(conquista.Init(&Cerebro(), true, 1, -1, pueblo->DarHandle()), 0);
    std::vector<CPeticion*> candidatas;
    EXPECT_FALSE(conquista.CrearPeticion(&candidatas, nullptr)) << "no claim yet";

    CObjetivo* reclamo = CrearConquistaPueblo(&Cerebro(), pueblo->DarHandle());
    ASSERT_NE(reclamo, nullptr);
    Cerebro().AnyadirObjetivo(reclamo);
    reclamo->Comenzar();
    EXPECT_TRUE(conquista.CrearPeticion(&candidatas, nullptr));
    EXPECT_TRUE(candidatas.empty());

    CNecesidadConquista perdida;
    ASSERT_EQ(perdida.Init(&Cerebro(), true, 1, -1, HandleMuerto()), 0);
    EXPECT_FALSE(perdida.CrearPeticion(&candidatas, nullptr)) << "no element for the village";
}

TEST_F(NecesidadesTest, EndingAnAttackNeedDropsItsTargets) {
    const std::vector<int32_t> enemigas{5, 6};
    CNecesidadAtaqueTropas ataque;
    EXPECT_EQ(ataque.Init(&Cerebro(), 1, 0, 0, 0, 0.0f, CrearVector2D(0.0f, 0.0f), nullptr), 1);
    EXPECT_FALSE(ataque.EstaActivo());
    ASSERT_EQ(ataque.Init(&Cerebro(), 1, 0, 0, 0, 0.0f, CrearVector2D(0.0f, 0.0f), &enemigas), 0);
    ataque.End();
    EXPECT_FALSE(ataque.EstaActivo());
    EXPECT_TRUE(ataque.DarObjetivos().empty());
}

}  // namespace
