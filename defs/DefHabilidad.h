#pragma once
// An ability: a special action of a troop or a soldier (a volley of fire, a charge, healing, a
// frenzy, a centurion's promotion). When it may be used, what it costs, what it does and how it
// is shown. The registry files and finds abilities by their interned name, the record's first
// field.
#include <cstdint>

#include "base/LectorDatos.h"
#include "base/VectorDinamico.h"
#include "defs/LecturaDefiniciones.h"
#include "defs/ValorHabilidad.h"

// Type flags, first word.
enum : uint32_t {
    FLAG_BLOQUEO_RECARGA = 0x1,
    FLAG_ATAQUE_ARROJADIZO = 0x2,
    FLAG_PARPADEAR_ICONO = 0x4,
    FLAG_NO_ABORTABLE = 0x8,
    FLAG_ATACAR_ULTIMO_CENTURION = 0x10,
    FLAG_PARALIZA_UNIDADES = 0x20,
    FLAG_IGNORAR_ATAQUES_A_DISTANCIA = 0x40,
    FLAG_ABORTAR_HABILIDAD_AL_COMBATIR = 0x80,
    FLAG_ABORTAR_HABILIDAD_AL_MOVER = 0x100,
    FLAG_BLOQUEAR_VISION_TARGET = 0x200,
    FLAG_TIEMPO_VIDA = 0x400,
    FLAG_MODIFICADOR = 0x800,
    FLAG_LANZABLE = 0x1000,
    FLAG_FAMILIAR_HABILIDAD = 0x2000,
    FLAG_REGRESAR_BOSQUE = 0x4000,
    FLAG_RADIO_VISION = 0x8000,
    FLAG_CONTROL_SECUNDARIO = 0x10000,
    FLAG_AGRESIVIDAD = 0x20000,
    FLAG_BAJO_CONSUMO = 0x40000,
    FLAG_NO_BOTON = 0x80000,
    FLAG_EJECUCION_AUTOMATICA = 0x100000,
    FLAG_MEJORIA_CENTURION = 0x200000,
    FLAG_MEJORIA_MEDICO = 0x400000,
    FLAG_MOSTRAR_ICONO_SI_CONDICION = 0x800000,
    FLAG_CONTACTO_MORTAL = 0x1000000,
    FLAG_PERMANECER_ON = 0x2000000,
    FLAG_PUEDE_RECUPERAR_MANA = 0x4000000,
    FLAG_RECUPERA_EN_REPOSO = 0x8000000,
    FLAG_NO_SOLTAR_UNIDADES_COMBATE = 0x10000000,
};

// Type flags, second word.
enum : uint32_t {
    FLAG_MEJORIA_EXPERIENCIA = 0x1,
    FLAG_PUEDE_EJECUTAR_FUERA_RANGO = 0x2,
};

// Conditions of the troop and of the target.
enum : uint32_t {
    FLAG_CONDICION_TROPA_COMPLETA = 0x1,
    FLAG_CONDICION_TARGET_TROPA_ENEMIGA = 0x2,
    FLAG_CONDICION_TARGET_MURALLA = 0x4,
    FLAG_CONDICION_NECESITA_CENTURION = 0x8,
    FLAG_CONDICION_NECESITA_MEDICO = 0x10,
    FLAG_CONDICION_CONSTRUYENDO = 0x20,
    FLAG_CONDICION_TARGET_TROPA = 0x40,
    FLAG_CONDICION_TARGET_PUNTO_VALIDO = 0x80,
    FLAG_CONDICION_TARGET_BOSQUE_CERCANO = 0x100,
    FLAG_CONDICION_NO_COMBATE = 0x200,
    FLAG_CONDICION_NO_TORTUGA = 0x400,
    FLAG_CONDICION_MOVIMIENTO = 0x800,
    FLAG_CONDICION_ENEMIGOS_CERCANOS = 0x1000,
    FLAG_CONDICION_TARGET_TROPA_INFANTERIA = 0x2000,
    FLAG_CONDICION_OCULTA_BOSQUE = 0x4000,
    FLAG_CONDICION_TARGET_NO_COMBATE = 0x8000,
    FLAG_CONDICION_TARGET_NO_ENGANCHADA = 0x10000,
};

// Activation flags, first word (the promotion levels on consecutive bits).
enum : uint32_t {
    FLAG_HABILIDAD_FISICO = 0x1,
    FLAG_HABILIDAD_FRENESI = 0x2,
    FLAG_HABILIDAD_DISPARO_RAPIDO = 0x4,
    FLAG_HABILIDAD_DISPARO_FUEGO = 0x8,
    FLAG_HABILIDAD_DISPARO_METRALLA = 0x10,
    FLAG_HABILIDAD_SOLTAR_FAMILIAR = 0x20,
    FLAG_HABILIDAD_DISPARO_PARTHO = 0x40,
    FLAG_HABILIDAD_CARGA_EMPALADORA = 0x80,
    FLAG_HABILIDAD_MEJORIA_CENTURION_NIVEL_0 = 0x100,
    FLAG_HABILIDAD_MEJORIA_CENTURION_NIVEL_4 = 0x1000,
    FLAG_HABILIDAD_ATAQUE_SORPRESA = 0x2000,
    FLAG_HABILIDAD_VENENO = 0x4000,
    FLAG_HABILIDAD_CURACION_RAPIDA = 0x8000,
    FLAG_HABILIDAD_RANGO_REGENERACION = 0x10000,
    FLAG_HABILIDAD_CEGAR_TROPA = 0x20000,
    FLAG_HABILIDAD_MEJORIA_EXPERIENCIA_NIVEL_1 = 0x40000,
    FLAG_HABILIDAD_MEJORIA_EXPERIENCIA_NIVEL_3 = 0x100000,
    FLAG_HABILIDAD_MEJORIA_JEFE_GALO_NIVEL_0 = 0x200000,
    FLAG_HABILIDAD_MEJORIA_JEFE_GALO_NIVEL_4 = 0x2000000,
    FLAG_HABILIDAD_MEJORIA_GENERAL_EGIPCIO_NIVEL_0 = 0x4000000,
    FLAG_HABILIDAD_MEJORIA_GENERAL_EGIPCIO_NIVEL_4 = 0x40000000,
    FLAG_HABILIDAD_KIT_CURACION_EXTRA = 0x80000000,
};

// Activation flags, second word.
enum : uint32_t { FLAG_HABILIDAD_ACELERAR_RECUPERACION_MANA = 0x1 };

// Automatic-use flags.
enum : uint32_t {
    FLAG_AUTOMATICA_NO_ESPECIALES = 0x1,
    FLAG_AUTOMATICA_NO_MAQUINAS = 0x2,
    FLAG_AUTOMATICA_NO_TORTUGAS = 0x4,
    FLAG_AUTOMATICA_NO_ESTRUCTURAS = 0x8,
    FLAG_AUTOMATICA_TARGET_MEDIO_MANA = 0x10,
    FLAG_AUTOMATICA_MEDIO_MANA = 0x20,
    FLAG_AUTOMATICA_TARGET_MENOS_MEDIO_MANA = 0x40,
    FLAG_AUTOMATICA_CONSTRUCCION = 0x80,
    FLAG_AUTOMATICA_NECESITA_TARGET = 0x100,
    FLAG_AUTOMATICA_SOLO_ESTRUCTURAS_MAQUINAS = 0x200,
    FLAG_AUTOMATICA_AYUDA_ALIADOS = 0x400,
    FLAG_AUTOMATICA_TARGET_DANYADO = 0x800,
    FLAG_AUTOMATICA_APAGADA_INICIO = 0x1000,
    FLAG_AUTOMATICA_ATAQUE_LANZADO = 0x2000,
};

// Largest vision radius an ability may give.
constexpr int32_t kMaxRadioVisionHabilidad = 25;

struct TDefHabilidad {
    TDefHabilidad() = default;
    TDefHabilidad(const TDefHabilidad&) = delete;
    TDefHabilidad& operator=(const TDefHabilidad&) = delete;

    // Reads the record's block; every keyword is read. Returns the block's open status, or 1
    // when out of memory.
    [[nodiscard]] int Leer(CLectorDatos* lector);

    const char* nombre = nullptr;  // interned (InternarNombre); null when not a known name
    char nombreTraducible[kLongitudTextoDefinicion] = {};
    uint32_t flagsTipo = 0;
    uint32_t flagsTipo2 = 0;
    uint32_t condiciones = 0;
    uint32_t flagsActivacion = 0;
    uint32_t flagsActivacion2 = 0;
    uint32_t flagsAutomatica = 0;
    int32_t tiempoActivacion = 0;  // logic ticks
    int32_t tiempoEntreDisparos = 0;
    TValorHabilidad gastoManaPuntualTropa = {};
    TValorHabilidad gastoManaContinuoTropa = {};
    TValorHabilidad gastoManaPuntualUnidad = {};
    TValorHabilidad gastoManaContinuoUnidad = {};
    TValorHabilidad gastoManaPorDisparo = {};
    TValorHabilidad minimoMana = {};
    TValorHabilidad gastoVidaConMana = {};
    TValorHabilidad gastoVidaSinMana = {};
    TValorHabilidad roboMana = {};
    TValorHabilidad paradaAutomatica = {};
    int32_t nivelNecesario = 0;
    float rangoMinimo = 0.0f;
    float rangoMaximo = 0.0f;
    float rangoEfecto = 0.0f;
    int32_t icono = 0;
    int32_t cursor = 0;
    int32_t iconoSecundario = 0;
    int32_t iconoCoord[2] = {};
    int32_t iconoSecundarioCoord[2] = {};
    int32_t cursorCoord[2] = {};
    TValorHabilidad incrementoVelocidad = {};
    TValorHabilidad incrementoConstruccion = {};
    TValoresDanyo incrementoAtaque = {};
    TValoresDanyo incrementoDefensa = {};
    TValoresDanyo incrementoDefensaAtacado = {};
    int32_t tiempoBasicoParaliza = 0;    // logic ticks
    int32_t tiempoEspecialParaliza = 0;  // logic ticks
    int32_t aumentoManaTarget = 0;
    int32_t tiempoBloqueoVisionTarget = 0;  // logic ticks
    int32_t tiempoVida = 0;                 // logic ticks
    int32_t tiempoDuracion = 0;             // logic ticks
    int32_t radioVision = 0;
    int32_t factorRecuperacion = 0;
    float ritmo = 0.0f;
    float rangoMovimiento = 0.0f;
    uint32_t estadoArma = 0;
    float factorDanyoAdicional = 0.0f;
    int32_t tiempoDuracionEfecto = 0;  // logic ticks
    int32_t vidaRecuperada = 0;
    CVectorDinamico<float> modificadores;

private:
    int LeerClave(int32_t id, CLectorDatos* lector);
    bool LeerCampoSimple(int32_t id, CLectorDatos* lector);
    bool LeerTiempo(int32_t id, CLectorDatos* lector);
    bool LeerFlags(int32_t id, CLectorDatos* lector);
};

// Whether the ability is the one of that fixed name, a pointer of the names table such as
// NombreInterno gives: names are compared by identity.
inline bool EsHabilidad(const TDefHabilidad* habilidad, const char* interno) {
    return habilidad && habilidad->nombre == interno;
}

// Reads a *HABILIDAD record and registers it. Returns 0, or the failure (the record is then
// freed).
[[nodiscard]] int LeerDefHabilidad(CLectorDatos* lector);
// Frees an ability with its modifiers; null is ignored.
void LiberarDefHabilidad(TDefHabilidad* habilidad);
