/*
 * Holds the sound table of each troop kind and the one implementation that plays from it. The
 * marching loop and halt cue get their code from a stem and the soldier count, while the machine
 * cues are used as written. Each emitter keeps a reference to its table, which therefore has to
 * outlive it.
 */
#include "movement/presentation/EmisoresTropa.h"

// clang-format off
const TSonidosTropa kSonidosAriete = {
    EMISOR_ARIETE, ESCALA_NINGUNA, "MAAN", "MAAN", "MAFN", "MAFN", nullptr, nullptr, nullptr};
const TSonidosTropa kSonidosBallestaMovil = {
    EMISOR_BALLESTA_MOVIL, ESCALA_NINGUNA, "MBAN", "MBAN", "MBFN", "MBFN", "MBCP", nullptr, "MBLZ"};
const TSonidosTropa kSonidosCarro = {
    EMISOR_CARRO, ESCALA_NINGUNA, "TCCA", "TCCC", nullptr, nullptr, nullptr, nullptr, nullptr};
const TSonidosTropa kSonidosCatapulta = {
    EMISOR_CATAPULTA, ESCALA_NINGUNA, "MCAN", "MCAN", nullptr, nullptr, "MCCP", "MCC2", "MCLZ"};
// Stems of a numbered scale need three letters, as CodigoEscala copies exactly three and adds the
// step: twelve riders walking give "TCA5".
const TSonidosTropa kSonidosCaballeria = {
    EMISOR_CABALLERIA, ESCALA_CINCO, "TCA", "TCC", "TCP", "TCF", nullptr, nullptr, nullptr};
const TSonidosTropa kSonidosInfanteria = {
    EMISOR_INFANTERIA, ESCALA_CUATRO, "TLA", "TLC", "TLF", "TLF", nullptr, nullptr, nullptr};
const TSonidosTropa kSonidosInfanteriaPesada = {
    EMISOR_INFANTERIA_PESADA, ESCALA_CUATRO, "TPA", "TPA", "TPF", "TPF", nullptr, nullptr, nullptr};
const TSonidosTropa kSonidosTorreAsalto = {
    EMISOR_TORRE_ASALTO, ESCALA_NINGUNA, "MTAN", "MTAN", "MTFN", "MTFN", nullptr, nullptr, nullptr};
// clang-format on

int32_t PasoEscalaSonido(TEscalaSonido escala, int32_t unidades) {
    // Upper bounds are inclusive: on the scale of four, 5 soldiers are step 2 and 6 are step 3; on
    // the scale of five, 5 are step 3 and 6 are step 4. A count of 0 takes step 1.
    if (escala == ESCALA_CUATRO) {
        return unidades <= 1 ? 1 : unidades <= 5 ? 2 : unidades <= 15 ? 3 : 4;
    }
    if (escala == ESCALA_CINCO) {
        return unidades <= 1 ? 1 : unidades == 2 ? 2 : unidades <= 5 ? 3 : unidades <= 9 ? 4 : 5;
    }
    return 0;
}

uint32_t CEmisorTropaTipo::CodigoEscala(const char* nombre) const {
    if (!nombre || sonidos.escala == ESCALA_NINGUNA) {
        return CodigoDeTexto(nombre);
    }
    const char codigo[5] = {nombre[0], nombre[1], nombre[2],
                            static_cast<char>('0' + PasoEscalaSonido(sonidos.escala,
                                                                     DarNumUnidades())),
                            '\0'};
    return CodigoDeTexto(codigo);
}

void CEmisorTropaTipo::EmpezarSonidoMarcha(bool forzado) {
    // An unforced call during a march changes no sound. The running bit is read once, so that code
    // and state agree.
    if (!EsMarchaSonido(DarEstado()) || forzado) {
        const bool corriendo = Corriendo();
        CambiarSonido(CodigoEscala(corriendo ? sonidos.correr : sonidos.andar),
                      corriendo ? SONIDO_CORRIENDO : SONIDO_ANDANDO, forzado);
    }
    CEmisorTropa::EmpezarSonidoMarcha(forzado);
}

void CEmisorTropaTipo::TerminarSonidoMarcha() {
    // Runs from PonerEstado while the state is still the march being left. Three light infantrymen
    // halting give "TLF2".
    const char* nombre =
        DarEstado() == SONIDO_CORRIENDO ? sonidos.paradaCorriendo : sonidos.parada;
    (void)TocarEn(CodigoEscala(nombre), DarPosicionDuenyo(), 1.0f);
}

void CEmisorTropaTipo::TocarMaquina(const char* nombre) const {
    if (nombre && EsVisible()) {
        TocarEnDuenyo(nombre);
    }
}

void CEmisorTropaTipo::CargarMaquina() {
    // Repeated calls while loading stay silent, and a kind without a loading cue still takes the
    // state.
    if (DarEstado() != SONIDO_CARGANDO) {
        TocarMaquina(sonidos.carga);
    }
    PonerEstado(SONIDO_CARGANDO);
}

void CEmisorTropaTipo::CargarMaquina2() {
    TocarMaquina(sonidos.carga2);
}

void CEmisorTropaTipo::LanzarMaquina() {
    // Kinds without a launch cue keep their state. For the others a second launch is silent until
    // another state, such as loading, comes between.
    if (!sonidos.lanzamiento) {
        return;
    }
    if (DarEstado() != SONIDO_HABILIDAD) {
        TocarMaquina(sonidos.lanzamiento);
    }
    PonerEstado(SONIDO_HABILIDAD);
}
