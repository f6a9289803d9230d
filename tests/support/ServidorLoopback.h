// Peças comuns dos servidores de teste em 127.0.0.1: escuta, aceite e contexto TLS.
#pragma once

#include <QtGlobal>

typedef struct ssl_ctx_st SSL_CTX;

/// Contexto TLS de servidor com o certificado e a chave do servidor local da autoridade de
/// teste (127.0.0.1 e localhost). Lança std::runtime_error quando não carregam.
SSL_CTX* ContextoTlsServidorTeste();
/// Socket escutando em 127.0.0.1 numa porta livre, que Porta recebe. Lança std::runtime_error
/// quando não consegue.
int EscutarLoopback(quint16& Porta);
/// Espera até 50 ms por uma conexão na escuta; -1 quando nenhuma chegou.
int AceitarConexao(int Escuta);
