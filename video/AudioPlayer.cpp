/*
 * Delivers a sound made of an intro and an optional loop as one unbroken stream of bytes. Init
 * opens one graph for each, and GetDatosSonido copies from the current one, passing from the intro
 * to the loop and then repeating the last graph. The current graph and the position in it carry
 * over between calls, and Reset takes both back to the start of the intro. Until Init succeeds
 * only silence comes out.
 */
#include "video/AudioPlayer.h"

#include <algorithm>
#include <cstring>
#include <new>

TError CAudioPlayer::Init(const TInfo& info, ICreadorFicheroDShow* creador, bool enBucle,
                          CLogger* /*logger*/) {
    // Closes what an earlier Init left open, so a player can be used again.
    End();
    grafoActual = 0;
    posicion = 0;
    grafosAbiertos = 0;
    bool conLoop = info.ficheroLoop != nullptr;
    CDShowGrafo::TInfo intro{info.ficheroIntro, conLoop, 0, conLoop ? info.finIntro : 0, false};
    TError error = grafos[0].Init(intro, creador);
    if (error != 0) {
        return error;
    }
    grafosAbiertos = 1;
    if (conLoop) {
        CDShowGrafo::TInfo loop{info.ficheroLoop, true, info.inicioLoop, info.finLoop, true};
        error = grafos[1].Init(loop, creador);
        if (error != 0) {
            // Closed by hand because inicializado is still false and End would do nothing.
            grafos[0].End();
            return error;
        }
        grafosAbiertos = 2;
        // Starting straight in the loop is possible only when there is a loop file.
        grafoActual = enBucle ? 1 : 0;
    }
    inicializado = true;
    return 0;
}

void CAudioPlayer::End() {
    if (inicializado) {
        grafos[0].End();
        grafos[1].End();
        inicializado = false;
    }
}

TError CAudioPlayer::GetDatosSonido(uint32_t /*posicion*/, uint32_t count, uint8_t* buffer,
                                    uint32_t* written, const TAPPlayValues* valores) {
    uint32_t hechos = 0;
    while (inicializado && hechos < count) {
        uint32_t inicio = 0;
        uint32_t fin = 0;
        grafos[grafoActual].GetLoopInfo(&inicio, &fin);
        bool ultimo = grafoActual == grafosAbiertos - 1;
        // A loop without bytes would go round for ever.
        if (ultimo && fin <= inicio) {
            break;
        }
        // A request may span graphs: with the end at 1000, the position at 900 and 300 bytes asked
        // for, 100 come from here and 200 from the next pass.
        uint32_t pedidos = std::min(fin > posicion ? fin - posicion : 0, count - hechos);
        uint32_t dados = 0;
        grafos[grafoActual].GetDatosSonido(posicion, pedidos,
                                           buffer != nullptr ? buffer + hechos : nullptr, &dados,
                                           valores);
        posicion += dados;
        hechos += dados;
        if (posicion >= fin) {
            grafoActual = ultimo ? grafoActual : grafoActual + 1;
            grafos[grafoActual].GetLoopInfo(&inicio, &fin);
            posicion = inicio;
        }
    }
    // A player that is not open, or a loop without bytes, answers with silence.
    if (buffer != nullptr) {
        std::memset(buffer + hechos, 0, count - hechos);
    }
    if (written != nullptr) {
        *written = count;
    }
    return 0;
}

TError CAudioPlayer::GetInfo(uint32_t* canales, uint32_t* muestrasPorSegundo,
                             uint32_t* bitsPorMuestra, uint32_t* totalBytes) const {
    uint32_t total = 0;
    // The format is the current graph's, but its size is dropped in favour of the sum over the
    // open graphs.
    grafos[grafoActual].GetInfo(canales, muestrasPorSegundo, bitsPorMuestra, &total);
    *totalBytes = GetNumBytesSonido();
    return 0;
}

uint32_t CAudioPlayer::GetNumBytesSonido() const {
    uint32_t total = 0;
    for (int32_t i = 0; i < grafosAbiertos; ++i) {
        total += grafos[i].GetNumBytesSonido();
    }
    return total;
}

void CAudioPlayer::GetLoopInfo(uint32_t* inicio, uint32_t* fin) const {
    grafos[grafoActual].GetLoopInfo(inicio, fin);
}

void CAudioPlayer::Reset() {
    grafoActual = 0;
    posicion = 0;
    for (int32_t i = 0; i < grafosAbiertos; ++i) {
        grafos[i].Reset();
    }
}

CAudioPlayer* CreateAudioPlayer() {
    // Gives null when memory runs out, so the caller must test the result.
    return new (std::nothrow) CAudioPlayer();
}

void DestroyAudioPlayer(CAudioPlayer* player) {
    delete player;
}
