// As operações de NFC-e emitidas como as telas as usam: o motor do módulo de dados das NF-e.
#pragma once

#include <memory>

class QString;
class QWidget;
class TOperacoesNFCe;

/// As operações sobre o motor DIDuNFe1 do módulo de dados das NF-e (dmNFe), com a janela de
/// status e o aviso das telas, o DANFCe de relatório do módulo e o DANFE da NF-e a que o motor
/// volta. Sem o módulo de dados lança.
std::unique_ptr<TOperacoesNFCe> CriarOperacoesNFCe();
/// O diálogo de informações (Tipo "STATUSNF": a situação na autoridade) para a nota do arquivo,
/// modal sobre Dono; a lista de notas do motor fica vazia depois, também em falha.
void ExibirInformacaoNFCe(QWidget* Dono, const QString& Tipo, const QString& Arquivo);
