#pragma once
// The action factory: an action kind by its number (0 to 47), as a saved controller names it.
#include <cstdint>

class CAccion;

// Numbers of the kinds the factory makes.
enum : int32_t {
    ACCION_BASE = 0,
    ACCION_ARMA_UNIDAD = 1,
    ACCION_GIRAR_UNIDAD = 2,
    ACCION_ANDAR_UNIDAD = 3,
    ACCION_MOVER_UNIDAD = 4,
    ACCION_GIRAR_Y_ANDAR_UNIDAD = 5,
    ACCION_ENCARAR_Y_ANDAR_UNIDAD = 6,
    ACCION_PLANTAR_UNIDAD = 7,
    ACCION_EMBOSCAR_UNIDAD = 8,
    ACCION_SALIR_ESTRUCTURA = 9,
    ACCION_IR_A_TROPA = 10,
    ACCION_MOVER_TROPA = 11,
    ACCION_ACOPLAR_TORRE = 12,
    ACCION_ESCALAS = 13,
    ACCION_PUERTA = 14,
    ACCION_ASALTAR_MURALLA = 15,
    ACCION_ENTRAR_ESTRUCTURA = 16,
    ACCION_UNIR_MAQUINA = 17,
    ACCION_REPARAR = 18,
    ACCION_CONSTRUIR = 19,
    ACCION_UNIR_TROPAS = 20,
    ACCION_ESPERAR_UNIDAD = 21,
    ACCION_DEAMBULAR = 22,
    ACCION_SOLTAR_FAMILIAR = 23,
    ACCION_ABANDONAR_MAPA = 24,
    ACCION_SALIR_A_ATACAR = 25,
    ACCION_FAMILIAR_A_PUNTO = 27,
    ACCION_CAMBIAR_OBJETIVO = 28,
    ACCION_SALIR_CONTENEDOR = 29,
    ACCION_FAMILIAR_SEGUIR = 32,
    ACCION_ATACAR_PROTEGIENDO = 33,
};

// One more than the largest action number.
constexpr int32_t kNumTiposAccion = 48;

// A new, not started action of the number; null outside 0 to 47, or when out of memory.
CAccion* CrearAccion(int32_t tipo);
