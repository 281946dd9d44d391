/*
 * Reads one skill definition from a text block into a new TDefHabilidad and hands it to the skill
 * registry. LeerDefHabilidad drives the work: it creates the record, fills it with Leer, registers
 * it, and frees it if either step fails. Leer passes the keyword table and a callback to
 * LeerBloque, and LeerClave then receives a keyword id and sends it to the one handler that owns
 * it. Most fields are reached through tables that pair an id with a pointer to member, so a plain
 * new field needs an id, a keyword row and a table row rather than new code. Fields with special
 * storage or limits are handled in the switch of LeerClave.
 */
#include "defs/DefHabilidad.h"

#include <iterator>

#include "defs/Danyo.h"
#include "defs/DefArma.h"
#include "defs/Definiciones.h"
#include "world/NombresInternos.h"

namespace {

// Each id links a row of kClaves to the table row or switch case that stores the value. The
// numbers have gaps and carry no order, but they must stay distinct, because LeerClave tries its
// handlers one after another and the first that knows the id takes the value.
enum : int32_t {
    PC_RITMO = 19,
    PC_ESTADO_ARMA = 24,
    PC_NOMBRE = 44,
    PC_FLAG = 114,
    PC_NOMBRE_TRADUCIBLE = 126,
    PC_TIEMPO_ACTIVACION = 159,
    PC_TIEMPO_ENTRE_DISPAROS = 160,
    PC_MINIMO_MANA = 161,
    PC_NIVEL_NECESARIO = 162,
    PC_CONDICION_TROPA = 163,
    PC_FLAG_AUTOMATICA = 164,
    PC_CONDICION_TARGET = 165,
    PC_RANGO_MINIMO = 166,
    PC_RANGO_MAXIMO = 167,
    PC_RANGO_MOVIMIENTO = 168,
    PC_RANGO_EFECTO = 169,
    PC_ROBO_MANA = 171,
    PC_GASTO_MANA_PUNTUAL_TROPA = 172,
    PC_GASTO_MANA_CONTINUO_TROPA = 173,
    PC_GASTO_MANA_PUNTUAL_UNIDAD = 174,
    PC_GASTO_MANA_CONTINUO_UNIDAD = 175,
    PC_GASTO_MANA_POR_DISPARO = 176,
    PC_ICONO = 178,
    PC_CURSOR = 179,
    PC_ICONO_COORD_X = 180,
    PC_ICONO_COORD_Y = 181,
    PC_CURSOR_COORD_X = 182,
    PC_CURSOR_COORD_Y = 183,
    PC_ICONO_SECUNDARIO = 184,
    PC_ICONO_SECUNDARIO_X = 185,
    PC_ICONO_SECUNDARIO_Y = 186,
    PC_TIEMPO_VIDA = 189,
    PC_TIEMPO_DURACION = 190,
    PC_RADIO_VISION = 191,
    PC_INCREMENTO_VELOCIDAD = 195,
    PC_INCREMENTO_ATAQUE = 198,
    PC_INCREMENTO_DEFENSA = 199,
    PC_INCREMENTO_DEFENSA_ATACADO = 200,
    PC_INCREMENTO_CONSTRUCCION = 201,
    PC_GASTO_VIDA_SIN_MANA = 203,
    PC_GASTO_VIDA_CON_MANA = 204,
    PC_PARADA_AUTOMATICA = 205,
    PC_FACTOR_DANYO_ADICIONAL = 206,
    PC_TIEMPO_DURACION_EFECTO = 207,
    PC_MODIFICADOR = 209,
    PC_VIDA_RECUPERADA = 210,
    PC_TIEMPO_BASICO_PARALIZA = 211,
    PC_TIEMPO_ESPECIAL_PARALIZA = 212,
    PC_AUMENTO_MANA_TARGET = 214,
    PC_TIEMPO_BLOQUEO_VISION_TARGET = 215,
    PC_FACTOR_RECUPERACION = 216,
    PC_FLAG_ACTIVACION = 252,
};

// The cursor's y coordinate has a keyword of its own: a second "*ICONO_COORD_Y" entry could
// never be met, since the first entry of a text wins.
const TPalabraClave kClaves[] = {
    {PC_NOMBRE, "*NOMBRE"},
    {PC_NOMBRE_TRADUCIBLE, "*NOMBRE_TRADUCIBLE"},
    {PC_FLAG, "*FLAG"},
    {PC_CONDICION_TROPA, "*CONDICION_TROPA"},
    {PC_CONDICION_TARGET, "*CONDICION_TARGET"},
    {PC_FLAG_ACTIVACION, "*FLAG_ACTIVACION"},
    {PC_FLAG_AUTOMATICA, "*FLAG_AUTOMATICA"},
    {PC_TIEMPO_ACTIVACION, "*TIEMPO_ACTIVACION"},
    {PC_TIEMPO_ENTRE_DISPAROS, "*TIEMPO_ENTRE_DISPAROS"},
    {PC_GASTO_MANA_PUNTUAL_TROPA, "*GASTO_MANA_PUNTUAL_TROPA"},
    {PC_GASTO_MANA_CONTINUO_TROPA, "*GASTO_MANA_CONTINUO_TROPA"},
    {PC_GASTO_MANA_PUNTUAL_UNIDAD, "*GASTO_MANA_PUNTUAL_UNIDAD"},
    {PC_GASTO_MANA_CONTINUO_UNIDAD, "*GASTO_MANA_CONTINUO_UNIDAD"},
    {PC_GASTO_MANA_POR_DISPARO, "*GASTO_MANA_POR_DISPARO"},
    {PC_MINIMO_MANA, "*MINIMO_MANA"},
    {PC_GASTO_VIDA_CON_MANA, "*GASTO_VIDA_CON_MANA"},
    {PC_GASTO_VIDA_SIN_MANA, "*GASTO_VIDA_SIN_MANA"},
    {PC_ROBO_MANA, "*ROBO_MANA"},
    {PC_PARADA_AUTOMATICA, "*PARADA_AUTOMATICA"},
    {PC_NIVEL_NECESARIO, "*NIVEL_NECESARIO"},
    {PC_RANGO_MINIMO, "*RANGO_MINIMO"},
    {PC_RANGO_MAXIMO, "*RANGO_MAXIMO"},
    {PC_RANGO_EFECTO, "*RANGO_EFECTO"},
    {PC_ICONO, "*ICONO"},
    {PC_CURSOR, "*CURSOR"},
    {PC_ICONO_SECUNDARIO, "*ICONO_SECUNDARIO"},
    {PC_ICONO_COORD_X, "*ICONO_COORD_X"},
    {PC_ICONO_COORD_Y, "*ICONO_COORD_Y"},
    {PC_ICONO_SECUNDARIO_X, "*ICONO_SECUNDARIO_X"},
    {PC_ICONO_SECUNDARIO_Y, "*ICONO_SECUNDARIO_Y"},
    {PC_CURSOR_COORD_X, "*CURSOR_COORD_X"},
    {PC_CURSOR_COORD_Y, "*CURSOR_COORD_Y"},
    {PC_INCREMENTO_VELOCIDAD, "*INCREMENTO_VELOCIDAD"},
    {PC_INCREMENTO_CONSTRUCCION, "*INCREMENTO_CONSTRUCCION"},
    {PC_INCREMENTO_ATAQUE, "*INCREMENTO_ATAQUE"},
    {PC_INCREMENTO_DEFENSA, "*INCREMENTO_DEFENSA"},
    {PC_INCREMENTO_DEFENSA_ATACADO, "*INCREMENTO_DEFENSA_ATACADO"},
    {PC_TIEMPO_BASICO_PARALIZA, "*TIEMPO_BASICO_PARALIZA"},
    {PC_TIEMPO_ESPECIAL_PARALIZA, "*TIEMPO_ESPECIAL_PARALIZA"},
    {PC_AUMENTO_MANA_TARGET, "*AUMENTO_MANA_TARGET"},
    {PC_TIEMPO_BLOQUEO_VISION_TARGET, "*TIEMPO_BLOQUEO_VISION_TARGET"},
    {PC_TIEMPO_VIDA, "*TIEMPO_VIDA"},
    {PC_TIEMPO_DURACION, "*TIEMPO_DURACION"},
    {PC_RADIO_VISION, "*RADIO_VISION"},
    {PC_FACTOR_RECUPERACION, "*FACTOR_RECUPERACION"},
    {PC_RITMO, "*RITMO"},
    {PC_RANGO_MOVIMIENTO, "*RANGO_MOVIMIENTO"},
    {PC_ESTADO_ARMA, "*ESTADO_ARMA"},
    {PC_FACTOR_DANYO_ADICIONAL, "*FACTOR_DANYO_ADICIONAL"},
    {PC_TIEMPO_DURACION_EFECTO, "*TIEMPO_DURACION_EFECTO"},
    {PC_VIDA_RECUPERADA, "*VIDA_RECUPERADA"},
    {PC_MODIFICADOR, "*MODIFICADOR"},
};

// Names accepted by *FLAG whose bits go into flagsTipo. The text is what a data file must contain
// and can differ from the constant: FLAG_FAMILIAR_HABILIDAD is written as FLAG_FAMILIAR.
const TValorNombre kFlagsTipo[] = {
    {FLAG_BLOQUEO_RECARGA, "FLAG_BLOQUEO_RECARGA"},
    {FLAG_ATAQUE_ARROJADIZO, "FLAG_ATAQUE_ARROJADIZO"},
    {FLAG_PARPADEAR_ICONO, "FLAG_PARPADEAR_ICONO"},
    {FLAG_NO_ABORTABLE, "FLAG_NO_ABORTABLE"},
    {FLAG_ATACAR_ULTIMO_CENTURION, "FLAG_ATACAR_ULTIMO_CENTURION"},
    {FLAG_PARALIZA_UNIDADES, "FLAG_PARALIZA_UNIDADES"},
    {FLAG_IGNORAR_ATAQUES_A_DISTANCIA, "FLAG_IGNORAR_ATAQUES_A_DISTANCIA"},
    {FLAG_ABORTAR_HABILIDAD_AL_COMBATIR, "FLAG_ABORTAR_HABILIDAD_AL_COMBATIR"},
    {FLAG_ABORTAR_HABILIDAD_AL_MOVER, "FLAG_ABORTAR_HABILIDAD_AL_MOVER"},
    {FLAG_BLOQUEAR_VISION_TARGET, "FLAG_BLOQUEAR_VISION_TARGET"},
    {FLAG_TIEMPO_VIDA, "FLAG_TIEMPO_VIDA"},
    {FLAG_MODIFICADOR, "FLAG_MODIFICADOR"},
    {FLAG_LANZABLE, "FLAG_LANZABLE"},
    {FLAG_FAMILIAR_HABILIDAD, "FLAG_FAMILIAR"},
    {FLAG_REGRESAR_BOSQUE, "FLAG_REGRESAR_BOSQUE"},
    {FLAG_RADIO_VISION, "FLAG_RADIO_VISION"},
    {FLAG_CONTROL_SECUNDARIO, "FLAG_CONTROL_SECUNDARIO"},
    {FLAG_AGRESIVIDAD, "FLAG_AGRESIVIDAD"},
    {FLAG_BAJO_CONSUMO, "FLAG_BAJO_CONSUMO"},
    {FLAG_NO_BOTON, "FLAG_NO_BOTON"},
    {FLAG_EJECUCION_AUTOMATICA, "FLAG_EJECUCION_AUTOMATICA"},
    {FLAG_MEJORIA_CENTURION, "FLAG_MEJORIA_CENTURION"},
    {FLAG_MEJORIA_MEDICO, "FLAG_MEJORIA_MEDICO"},
    {FLAG_MOSTRAR_ICONO_SI_CONDICION, "FLAG_MOSTRAR_ICONO_SI_CONDICION"},
    {FLAG_CONTACTO_MORTAL, "FLAG_CONTACTO_MORTAL"},
    {FLAG_PERMANECER_ON, "FLAG_PERMANECER_ON"},
    {FLAG_PUEDE_RECUPERAR_MANA, "FLAG_PUEDE_RECUPERAR_MANA"},
    {FLAG_RECUPERA_EN_REPOSO, "FLAG_RECUPERA_EN_REPOSO"},
    {FLAG_NO_SOLTAR_UNIDADES_COMBATE, "FLAG_NO_SOLTAR_UNIDADES_COMBATE"},
};

// Further names for the same *FLAG keyword, searched only when kFlagsTipo has no match. Their bits
// go into flagsTipo2, so code that tests them must look at that word and not at flagsTipo.
const TValorNombre kFlagsTipo2[] = {
    {FLAG_MEJORIA_EXPERIENCIA, "FLAG_MEJORIA_EXPERIENCIA"},
    {FLAG_PUEDE_EJECUTAR_FUERA_RANGO, "FLAG_PUEDE_EJECUTAR_FUERA_RANGO"},
};

// Shared by *CONDICION_TROPA and *CONDICION_TARGET, which both write to the condiciones word. The
// bits must therefore be distinct across troop and target conditions.
const TValorNombre kCondiciones[] = {
    {FLAG_CONDICION_TROPA_COMPLETA, "FLAG_CONDICION_TROPA_COMPLETA"},
    {FLAG_CONDICION_TARGET_TROPA_ENEMIGA, "FLAG_CONDICION_TARGET_TROPA_ENEMIGA"},
    {FLAG_CONDICION_TARGET_MURALLA, "FLAG_CONDICION_TARGET_MURALLA"},
    {FLAG_CONDICION_NECESITA_CENTURION, "FLAG_CONDICION_NECESITA_CENTURION"},
    {FLAG_CONDICION_NECESITA_MEDICO, "FLAG_CONDICION_NECESITA_MEDICO"},
    {FLAG_CONDICION_CONSTRUYENDO, "FLAG_CONDICION_CONSTRUYENDO"},
    {FLAG_CONDICION_TARGET_TROPA, "FLAG_CONDICION_TARGET_TROPA"},
    {FLAG_CONDICION_TARGET_PUNTO_VALIDO, "FLAG_CONDICION_TARGET_PUNTO_VALIDO"},
    {FLAG_CONDICION_TARGET_BOSQUE_CERCANO, "FLAG_CONDICION_TARGET_BOSQUE_CERCANO"},
    {FLAG_CONDICION_NO_COMBATE, "FLAG_CONDICION_NO_COMBATE"},
    {FLAG_CONDICION_NO_TORTUGA, "FLAG_CONDICION_NO_TORTUGA"},
    {FLAG_CONDICION_MOVIMIENTO, "FLAG_CONDICION_MOVIMIENTO"},
    {FLAG_CONDICION_ENEMIGOS_CERCANOS, "FLAG_CONDICION_ENEMIGOS_CERCANOS"},
    {FLAG_CONDICION_TARGET_TROPA_INFANTERIA, "FLAG_CONDICION_TARGET_TROPA_INFANTERIA"},
    {FLAG_CONDICION_OCULTA_BOSQUE, "FLAG_CONDICION_OCULTA_BOSQUE"},
    {FLAG_CONDICION_TARGET_NO_COMBATE, "FLAG_CONDICION_TARGET_NO_COMBATE"},
    {FLAG_CONDICION_TARGET_NO_ENGANCHADA, "FLAG_CONDICION_TARGET_NO_ENGANCHADA"},
};

// Level flags take one bit per level, in rising order. For the centurion the bit is 0x100 shifted
// left by the level, so level 3 gives 0x800; the experience group starts at level 1 with 0x40000,
// so its level 3 gives 0x100000. The cast in the last row fits an unsigned constant into the
// signed value of the table, and LeerFlagDoble casts it back before setting the bit, so the
// pattern is kept.
const TValorNombre kFlagsActivacion[] = {
    {FLAG_HABILIDAD_FISICO, "FLAG_HABILIDAD_FISICO"},
    {FLAG_HABILIDAD_FRENESI, "FLAG_HABILIDAD_FRENESI"},
    {FLAG_HABILIDAD_DISPARO_RAPIDO, "FLAG_HABILIDAD_DISPARO_RAPIDO"},
    {FLAG_HABILIDAD_DISPARO_FUEGO, "FLAG_HABILIDAD_DISPARO_FUEGO"},
    {FLAG_HABILIDAD_DISPARO_METRALLA, "FLAG_HABILIDAD_DISPARO_METRALLA"},
    {FLAG_HABILIDAD_SOLTAR_FAMILIAR, "FLAG_HABILIDAD_SOLTAR_FAMILIAR"},
    {FLAG_HABILIDAD_DISPARO_PARTHO, "FLAG_HABILIDAD_DISPARO_PARTHO"},
    {FLAG_HABILIDAD_CARGA_EMPALADORA, "FLAG_HABILIDAD_CARGA_EMPALADORA"},
    {0x100, "FLAG_HABILIDAD_MEJORIA_CENTURION_NIVEL_0"},
    {0x200, "FLAG_HABILIDAD_MEJORIA_CENTURION_NIVEL_1"},
    {0x400, "FLAG_HABILIDAD_MEJORIA_CENTURION_NIVEL_2"},
    {0x800, "FLAG_HABILIDAD_MEJORIA_CENTURION_NIVEL_3"},
    {0x1000, "FLAG_HABILIDAD_MEJORIA_CENTURION_NIVEL_4"},
    {FLAG_HABILIDAD_ATAQUE_SORPRESA, "FLAG_HABILIDAD_ATAQUE_SORPRESA"},
    {FLAG_HABILIDAD_VENENO, "FLAG_HABILIDAD_VENENO"},
    {FLAG_HABILIDAD_CURACION_RAPIDA, "FLAG_HABILIDAD_CURACION_RAPIDA"},
    {FLAG_HABILIDAD_RANGO_REGENERACION, "FLAG_HABILIDAD_RANGO_REGENERACION"},
    {FLAG_HABILIDAD_CEGAR_TROPA, "FLAG_HABILIDAD_CEGAR_TROPA"},
    {0x40000, "FLAG_HABILIDAD_MEJORIA_EXPERIENCIA_NIVEL_1"},
    {0x80000, "FLAG_HABILIDAD_MEJORIA_EXPERIENCIA_NIVEL_2"},
    {0x100000, "FLAG_HABILIDAD_MEJORIA_EXPERIENCIA_NIVEL_3"},
    {0x200000, "FLAG_HABILIDAD_MEJORIA_JEFE_GALO_NIVEL_0"},
    {0x400000, "FLAG_HABILIDAD_MEJORIA_JEFE_GALO_NIVEL_1"},
    {0x800000, "FLAG_HABILIDAD_MEJORIA_JEFE_GALO_NIVEL_2"},
    {0x1000000, "FLAG_HABILIDAD_MEJORIA_JEFE_GALO_NIVEL_3"},
    {0x2000000, "FLAG_HABILIDAD_MEJORIA_JEFE_GALO_NIVEL_4"},
    {0x4000000, "FLAG_HABILIDAD_MEJORIA_GENERAL_EGIPCIO_NIVEL_0"},
    {0x8000000, "FLAG_HABILIDAD_MEJORIA_GENERAL_EGIPCIO_NIVEL_1"},
    {0x10000000, "FLAG_HABILIDAD_MEJORIA_GENERAL_EGIPCIO_NIVEL_2"},
    {0x20000000, "FLAG_HABILIDAD_MEJORIA_GENERAL_EGIPCIO_NIVEL_3"},
    {0x40000000, "FLAG_HABILIDAD_MEJORIA_GENERAL_EGIPCIO_NIVEL_4"},
    {static_cast<int32_t>(FLAG_HABILIDAD_KIT_CURACION_EXTRA), "FLAG_HABILIDAD_KIT_CURACION_EXTRA"},
};

// Searched for *FLAG_ACTIVACION after kFlagsActivacion fails to match; a hit sets its bit in
// flagsActivacion2.
const TValorNombre kFlagsActivacion2[] = {
    {FLAG_HABILIDAD_ACELERAR_RECUPERACION_MANA, "FLAG_HABILIDAD_ACELERAR_RECUPERACION_MANA"},
};

// Names for *FLAG_AUTOMATICA. They fit in one word, flagsAutomatica, so there is no second table
// and LeerFlag is enough.
const TValorNombre kFlagsAutomatica[] = {
    {FLAG_AUTOMATICA_NO_ESPECIALES, "FLAG_AUTOMATICA_NO_ESPECIALES"},
    {FLAG_AUTOMATICA_NO_MAQUINAS, "FLAG_AUTOMATICA_NO_MAQUINAS"},
    {FLAG_AUTOMATICA_NO_TORTUGAS, "FLAG_AUTOMATICA_NO_TORTUGAS"},
    {FLAG_AUTOMATICA_NO_ESTRUCTURAS, "FLAG_AUTOMATICA_NO_ESTRUCTURAS"},
    {FLAG_AUTOMATICA_TARGET_MEDIO_MANA, "FLAG_AUTOMATICA_TARGET_MEDIO_MANA"},
    {FLAG_AUTOMATICA_MEDIO_MANA, "FLAG_AUTOMATICA_MEDIO_MANA"},
    {FLAG_AUTOMATICA_TARGET_MENOS_MEDIO_MANA, "FLAG_AUTOMATICA_TARGET_MENOS_MEDIO_MANA"},
    {FLAG_AUTOMATICA_CONSTRUCCION, "FLAG_AUTOMATICA_CONSTRUCCION"},
    {FLAG_AUTOMATICA_NECESITA_TARGET, "FLAG_AUTOMATICA_NECESITA_TARGET"},
    {FLAG_AUTOMATICA_SOLO_ESTRUCTURAS_MAQUINAS, "FLAG_AUTOMATICA_SOLO_ESTRUCTURAS_MAQUINAS"},
    {FLAG_AUTOMATICA_AYUDA_ALIADOS, "FLAG_AUTOMATICA_AYUDA_ALIADOS"},
    {FLAG_AUTOMATICA_TARGET_DANYADO, "FLAG_AUTOMATICA_TARGET_DANYADO"},
    {FLAG_AUTOMATICA_APAGADA_INICIO, "FLAG_AUTOMATICA_APAGADA_INICIO"},
    {FLAG_AUTOMATICA_ATAQUE_LANZADO, "FLAG_AUTOMATICA_ATAQUE_LANZADO"},
};

// Pairs a keyword id with the integer member it fills. The pointer to member belongs to the class
// and not to an object, so the constant tables serve every record. The time tables use this type
// too, since ticks are stored as integers.
struct TCampoEntero {
    int32_t id;
    int32_t TDefHabilidad::*campo;
};

// The same pairing for float members; a separate type is needed because a pointer to member
// carries the type of the field.
struct TCampoFloat {
    int32_t id;
    float TDefHabilidad::*campo;
};

// The same pairing for members of type TValorHabilidad, which read themselves and can report a
// failure.
struct TCampoValor {
    int32_t id;
    TValorHabilidad TDefHabilidad::*campo;
};

// The same pairing for groups of damage values, filled by LeerValoresDanyo.
struct TCampoDanyo {
    int32_t id;
    TValoresDanyo TDefHabilidad::*campo;
};

// Integers stored exactly as read. tiempoEntreDisparos is among them, so unlike the fields in the
// two time tables it is not converted to ticks here.
const TCampoEntero kEnteros[] = {
    {PC_TIEMPO_ENTRE_DISPAROS, &TDefHabilidad::tiempoEntreDisparos},
    {PC_NIVEL_NECESARIO, &TDefHabilidad::nivelNecesario},
    {PC_ICONO, &TDefHabilidad::icono},
    {PC_CURSOR, &TDefHabilidad::cursor},
    {PC_ICONO_SECUNDARIO, &TDefHabilidad::iconoSecundario},
    {PC_AUMENTO_MANA_TARGET, &TDefHabilidad::aumentoManaTarget},
    {PC_FACTOR_RECUPERACION, &TDefHabilidad::factorRecuperacion},
    {PC_VIDA_RECUPERADA, &TDefHabilidad::vidaRecuperada},
};

// Times in seconds, stored in logic ticks.
const TCampoEntero kTiempos[] = {
    {PC_TIEMPO_ACTIVACION, &TDefHabilidad::tiempoActivacion},
    {PC_TIEMPO_BLOQUEO_VISION_TARGET, &TDefHabilidad::tiempoBloqueoVisionTarget},
    {PC_TIEMPO_VIDA, &TDefHabilidad::tiempoVida},
    {PC_TIEMPO_DURACION, &TDefHabilidad::tiempoDuracion},
    {PC_TIEMPO_DURACION_EFECTO, &TDefHabilidad::tiempoDuracionEfecto},
};

// Times in milliseconds, stored in logic ticks.
const TCampoEntero kTiemposMilisegundos[] = {
    {PC_TIEMPO_BASICO_PARALIZA, &TDefHabilidad::tiempoBasicoParaliza},
    {PC_TIEMPO_ESPECIAL_PARALIZA, &TDefHabilidad::tiempoEspecialParaliza},
};

// Fields stored as read, without scaling or range checks at this point.
const TCampoFloat kFloats[] = {
    {PC_RANGO_MINIMO, &TDefHabilidad::rangoMinimo},
    {PC_RANGO_MAXIMO, &TDefHabilidad::rangoMaximo},
    {PC_RANGO_EFECTO, &TDefHabilidad::rangoEfecto},
    {PC_RITMO, &TDefHabilidad::ritmo},
    {PC_RANGO_MOVIMIENTO, &TDefHabilidad::rangoMovimiento},
    {PC_FACTOR_DANYO_ADICIONAL, &TDefHabilidad::factorDanyoAdicional},
};

// Costs, thresholds and increments whose text is parsed by TValorHabilidad::Leer. LeerClave
// returns the status of that call, so a refused value is reported, unlike in the plain integer and
// float tables.
const TCampoValor kValores[] = {
    {PC_GASTO_MANA_PUNTUAL_TROPA, &TDefHabilidad::gastoManaPuntualTropa},
    {PC_GASTO_MANA_CONTINUO_TROPA, &TDefHabilidad::gastoManaContinuoTropa},
    {PC_GASTO_MANA_PUNTUAL_UNIDAD, &TDefHabilidad::gastoManaPuntualUnidad},
    {PC_GASTO_MANA_CONTINUO_UNIDAD, &TDefHabilidad::gastoManaContinuoUnidad},
    {PC_GASTO_MANA_POR_DISPARO, &TDefHabilidad::gastoManaPorDisparo},
    {PC_MINIMO_MANA, &TDefHabilidad::minimoMana},
    {PC_GASTO_VIDA_CON_MANA, &TDefHabilidad::gastoVidaConMana},
    {PC_GASTO_VIDA_SIN_MANA, &TDefHabilidad::gastoVidaSinMana},
    {PC_ROBO_MANA, &TDefHabilidad::roboMana},
    {PC_PARADA_AUTOMATICA, &TDefHabilidad::paradaAutomatica},
    {PC_INCREMENTO_VELOCIDAD, &TDefHabilidad::incrementoVelocidad},
    {PC_INCREMENTO_CONSTRUCCION, &TDefHabilidad::incrementoConstruccion},
};

// Attack and defence increments, each a whole TValoresDanyo rather than a single number. Their
// read status is also returned by LeerClave.
const TCampoDanyo kDanyos[] = {
    {PC_INCREMENTO_ATAQUE, &TDefHabilidad::incrementoAtaque},
    {PC_INCREMENTO_DEFENSA, &TDefHabilidad::incrementoDefensa},
    {PC_INCREMENTO_DEFENSA_ATACADO, &TDefHabilidad::incrementoDefensaAtacado},
};

// Reads a flag name into the first word when the first table has it, else into the second
// when that one has it, else warns. Nothing is added for an unknown name.
template <int N1, int N2>
void LeerFlagDoble(CLectorDatos* lector, const TValorNombre (&tabla1)[N1], uint32_t* flags1,
                   const TValorNombre (&tabla2)[N2], uint32_t* flags2, const char* aviso) {
    char nombre[kLongitudTextoDefinicion];
    LeerTexto(lector, nombre);
    bool noEncontrado = false;
    // A miss is reported through noEncontrado and not through the returned number, so valor may be
    // used only after that flag has been checked.
    int32_t valor = BuscarValorPorNombre(nombre, tabla1, N1, &noEncontrado);
    if (!noEncontrado) {
        *flags1 |= static_cast<uint32_t>(valor);
        return;
    }
    // noEncontrado is still true here from the first search, so a match in the second table counts
    // only because the lookup writes the flag again on success.
    valor = BuscarValorPorNombre(nombre, tabla2, N2, &noEncontrado);
    if (!noEncontrado) {
        *flags2 |= static_cast<uint32_t>(valor);
        return;
    }
    // The warning is the only result of an unknown name: the function returns nothing, LeerFlags
    // still answers true and the skill goes on loading. The text in aviso needs one %s for the
    // name.
    AvisarDefinicion(aviso, nombre);
}

}  // namespace

// Handles the fields that are stored without conversion. The result tells whether the id belongs
// to one of the two tables, not whether the number was well formed. On false the reader has not
// been touched, so the next handler can still read the value.
bool TDefHabilidad::LeerCampoSimple(int32_t id, CLectorDatos* lector) {
    if (const TCampoEntero* campo = BuscarCampo(kEnteros, id)) {
        // The arrow binds tighter than the pointer-to-member operator, so campo->campo is taken
        // first from the table row and then applied to this record.
        lector->LeerEntero(&(this->*campo->campo), 0);
        return true;
    }
    if (const TCampoFloat* campo = BuscarCampo(kFloats, id)) {
        lector->LeerFloat(&(this->*campo->campo), 0.0f);
        return true;
    }
    return false;
}

// Handles times, choosing the unit by the table that holds the id. As in LeerCampoSimple, true
// means the id was recognised, and false leaves the reader where it was.
bool TDefHabilidad::LeerTiempo(int32_t id, CLectorDatos* lector) {
    // The number goes through a local variable so that the member only ever receives ticks, never
    // the raw seconds or milliseconds.
    int32_t valor = 0;
    if (const TCampoEntero* campo = BuscarCampo(kTiempos, id)) {
        lector->LeerEntero(&valor, 0);
        // The member holds ticks from here on; the seconds written in the data are not kept, so
        // code using the field must not convert again.
        this->*campo->campo = SegundosATicks(valor);
        return true;
    }
    if (const TCampoEntero* campo = BuscarCampo(kTiemposMilisegundos, id)) {
        lector->LeerEntero(&valor, 0);
        // Paralysis times are written in milliseconds. Moving one of these ids to kTiempos would
        // read the same number as seconds, a thousand times longer.
        this->*campo->campo = MilisegundosATicks(valor);
        return true;
    }
    return false;
}

// Handles the keywords whose value is a flag name. For the two-word keywords each call reads one
// name and adds its bit, so repeated lines add up: *FLAG with FLAG_LANZABLE and then *FLAG with
// FLAG_MEJORIA_EXPERIENCIA sets one bit in flagsTipo and one in flagsTipo2.
bool TDefHabilidad::LeerFlags(int32_t id, CLectorDatos* lector) {
    switch (id) {
    case PC_FLAG:
        LeerFlagDoble(lector, kFlagsTipo, &flagsTipo, kFlagsTipo2, &flagsTipo2,
                      "Flag de tipo de habilidad %s desconocido");
        return true;
    case PC_FLAG_ACTIVACION:
        // The accented letter is written as a single byte by a hex escape. Such an escape takes in
        // every hex digit after it, and it ends correctly here because the next letter, n, is not
        // one; before a letter from a to f the string would have to be split.
        LeerFlagDoble(lector, kFlagsActivacion, &flagsActivacion, kFlagsActivacion2,
                      &flagsActivacion2, "Flag de activaci\xF3n de habilidad %s desconocido");
        return true;
    // Uses the same table and the same word as the target case below. Only the warning text
    // differs, so the keyword a condition was written under cannot be told apart afterwards.
    case PC_CONDICION_TROPA:
        LeerFlag(lector, kCondiciones, "Flag de condicion de tropa %s desconocido", &condiciones);
        return true;
    case PC_CONDICION_TARGET:
        LeerFlag(lector, kCondiciones, "Flag de condici\xF3n de target %s desconocido",
                 &condiciones);
        return true;
    case PC_FLAG_AUTOMATICA:
        LeerFlag(lector, kFlagsAutomatica,
                 "Flag de condici\xF3n de ejecuci\xF3n autom\xE1tica %s desconocido",
                 &flagsAutomatica);
        return true;
    // Weapon state names are resolved by LeerFlagArma, so this file has no table for them and
    // passes only the warning and the word to fill.
    case PC_ESTADO_ARMA:
        LeerFlagArma(lector, "Flag de estado de arma %s desconocido", &estadoArma);
        return true;
    default: return false;
    }
}

// Stores the value of one keyword and returns 0, or the failure status of the reader or list that
// refused it. Handlers are tried from the simplest to the most particular, and the ids of the
// different tables and cases do not overlap.
int TDefHabilidad::LeerClave(int32_t id, CLectorDatos* lector) {
    // The test stops at the first handler that returns true, so the value is read from the file
    // only once.
    if (LeerCampoSimple(id, lector) || LeerTiempo(id, lector) || LeerFlags(id, lector)) {
        return 0;
    }
    if (const TCampoValor* campo = BuscarCampo(kValores, id)) {
        return (this->*campo->campo).Leer(lector);
    }
    if (const TCampoDanyo* campo = BuscarCampo(kDanyos, id)) {
        return LeerValoresDanyo(&(this->*campo->campo), lector);
    }
    char texto[kLongitudTextoDefinicion];
    float modificador = 0.0f;
    switch (id) {
    case PC_NOMBRE:
        LeerTexto(lector, texto);
        // texto is a local buffer that ends with this call, so the record keeps what
        // InternarNombre returns and not the buffer. The translatable name below is read straight
        // into the record instead.
        nombre = InternarNombre(texto);
        break;
    case PC_NOMBRE_TRADUCIBLE: LeerTexto(lector, nombreTraducible); break;
    // In the three coordinate pairs, index 0 holds x and index 1 holds y. Each half has its own
    // keyword, so the two can come in either order.
    case PC_ICONO_COORD_X: lector->LeerEntero(&iconoCoord[0], 0); break;
    case PC_ICONO_COORD_Y: lector->LeerEntero(&iconoCoord[1], 0); break;
    case PC_ICONO_SECUNDARIO_X: lector->LeerEntero(&iconoSecundarioCoord[0], 0); break;
    case PC_ICONO_SECUNDARIO_Y: lector->LeerEntero(&iconoSecundarioCoord[1], 0); break;
    case PC_CURSOR_COORD_X: lector->LeerEntero(&cursorCoord[0], 0); break;
    case PC_CURSOR_COORD_Y: lector->LeerEntero(&cursorCoord[1], 0); break;
    case PC_RADIO_VISION:
        lector->LeerEntero(&radioVision, 0);
        // Only the upper end is limited: a radius equal to or above kMaxRadioVisionHabilidad is
        // stored as that maximum, and a smaller one stays as read.
        if (radioVision >= kMaxRadioVisionHabilidad) {
            radioVision = kMaxRadioVisionHabilidad;
        }
        break;
    case PC_MODIFICADOR:
        lector->LeerFloat(&modificador, 0.0f);
        // Each *MODIFICADOR adds one value to the list instead of replacing the previous one. The
        // status is returned directly so that a failed insertion is not hidden by the final return
        // 0.
        return modificadores.Insertar(modificador, -1);
    // Every id in kClaves has a handler today. A keyword added there without one would end up
    // here, return 0 and leave its value unread, with no warning from this function.
    default: break;
    }
    return 0;
}

// Fills the record from its block and returns 0 on success. On failure the record may be partly
// filled; it is not freed here, which is left to LeerDefHabilidad.
int TDefHabilidad::Leer(CLectorDatos* lector) {
    // The list must be ready before the block is read, because a *MODIFICADOR line inserts into it
    // at once.
    if (modificadores.Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0) {
        return 1;
    }
    // The lambda binds this record to the callback, so LeerBloque needs to know only keyword texts
    // and ids, not the fields of a skill.
    return LeerBloque(lector, kClaves,
                      [&](int32_t id, CLectorDatos* bloque) { return LeerClave(id, bloque); });
}

// Creates, reads and registers one skill, returning 0 on success. The caller gets no pointer, only
// the status; a record that fails on the way is freed before returning.
int LeerDefHabilidad(CLectorDatos* lector) {
    TDefHabilidad* habilidad = CrearDefinicion<TDefHabilidad>();
    if (!habilidad) {
        return 1;
    }
    int estado = habilidad->Leer(lector);
    if (estado == 0) {
        // Registration comes after a full read, so a half-filled skill never enters the registry.
        // Its status replaces the read status and decides below whether the record is kept.
        estado = RegistrarDefHabilidad(habilidad);
    }
    // Covers both a failed read and a refused registration. RegistrarDefHabilidad must therefore
    // not hold on to the pointer when it returns an error; on success the record stays alive for
    // the registry.
    if (estado != 0) {
        LiberarDefHabilidad(habilidad);
    }
    return estado;
}

// Counterpart of the CrearDefinicion call in LeerDefHabilidad. Skills made there should be
// released through this function and not with a plain delete, so that creation and destruction
// stay matched.
void LiberarDefHabilidad(TDefHabilidad* habilidad) {
    DestruirDefinicion(habilidad);
}
