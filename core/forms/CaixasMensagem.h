// As caixas de mensagem padrão (um botão OK), com o nome do usuário à frente.
#pragma once

#include <QString>

/// "Atenção", ícone de aviso, com o nome do usuário.
void MsgAtencao(const QString& Mensagem);
/// "Mensagem", ícone de aviso, com o nome do usuário.
void MsgAlerta(const QString& Mensagem);
/// "Informação", ícone de informação, com o nome do usuário.
void MsgInformacao(const QString& Mensagem);
/// "[Problema]", ícone de erro, sem o nome do usuário.
void MsgErro(const QString& Mensagem);

/// Pergunta de sim ou não ("Sim" é o padrão), com o ícone de pergunta; verdadeiro no "Sim".
bool PerguntarSimNao(const QString& Titulo, const QString& Texto);

/// O texto mostrado: o nome do usuário logado, ", ", quebra de linha (CR LF) e a mensagem;
/// só a mensagem quando não há nome.
QString ComNomeUsuario(const QString& Mensagem);
