#pragma once
// What the effects' tests share: an effect put together from any components, a manager whose
// arena gives the particle storage, and a random source the test fixes.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine3d/effects/Efecto.h"
#include "engine3d/effects/GestorEfectos.h"
#include "engine3d/effects/Particula.h"
#include "render/AleatorioPresentacion.h"

namespace efectos_prueba {

inline int32_t& ValorAzarFijo() {
    static int32_t valor = 0;
    return valor;
}
inline int32_t AzarFijo() { return ValorAzarFijo(); }

// Any emitter, updater and renderer over buffers of the capacity.
class CEfectoPrueba : public CEfecto {
public:
    int32_t Iniciar(CGestorEfectos& gestor, int32_t nuevaCapacidad, CEmisorParticulas* e,
                    CActualizadorParticulas* a, CDibujadorParticulas* d,
                    CTurbulencia* viento = nullptr, CListaEfectos* nuevaLista = nullptr) {
        (void)CEfecto::Init(nuevaLista, nuevaCapacidad, e, a, d, viento);
        return CrearBuffers(&gestor);
    }
    int32_t DarTipo() const override { return 99; }
    int32_t Configurar(CListaEfectos*, CTurbulencia*, const TParametrosEfecto*) override {
        return 0;
    }
};

// A manager for the arena; the effects' draws from presentation's generator seeded.
class EfectosTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(gestor.Init(nullptr), 0);
        PonerSemillaAleatorioPresentacion(7);
    }
    void TearDown() override { PonerFuenteAzarEfectos(nullptr); }

    // Built with its type's defaults and its buffers, as the manager builds its pools.
    template <class TEfecto>
    void Crear(TEfecto& efecto) {
        ASSERT_EQ(efecto.Configurar(nullptr, nullptr, nullptr), 0);
        ASSERT_EQ(efecto.CrearBuffers(&gestor), 0);
    }
    // The particles of the buffer the latest update wrote.
    static int32_t Vivas(CEfecto& efecto) {
        return efecto.DarBuffer(efecto.DarActual()).DarNumero();
    }

    // Every draw gives the value.
    static void FijarAzar(int32_t valor) {
        ValorAzarFijo() = valor;
        PonerFuenteAzarEfectos(AzarFijo);
    }

    CGestorEfectos gestor;
};

}  // namespace efectos_prueba
